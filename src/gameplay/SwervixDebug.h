#pragma once
// Places for the game's debug pages; none is built yet.
class SwervixDebug {};

class SwervixDebugPage {};
