#pragma once
// The game's money interface. NimbaBank reads the market's balances, LocalBank keeps its own in save
// data; neither credits nor spends yet.
#include "core/services/IBaseBank.h"

namespace ZQGameCore {

class BaseBank : public ZQCore::Services::IBaseBank {
 public:
  void InitialiseBank(IDelegate* del) override { m_bankDelegate = del; }
  void Dispose() override {}

 protected:
  IDelegate* m_bankDelegate = nullptr;
};

class NimbaBank final : public BaseBank {};

class LocalBank final : public BaseBank {};

}  // namespace ZQGameCore
