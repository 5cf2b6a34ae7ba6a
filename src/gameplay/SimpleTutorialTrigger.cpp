/*
 * Copies the trigger's stage number to a Car found on the entering collider's object.
 */
#include "gameplay/SimpleTutorialTrigger.h"

#include "engine/Collision.h"
#include "gameplay/Car.h"

void SimpleTutorialTrigger::OnTriggerEnter(Engine::Collider* other) {
  if (!other) return;
  if (Car* car = other->gameObject()->GetComponent<Car>()) car->m_tutorialStage = m_tutorialState;
}
