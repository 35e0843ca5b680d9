// The scene's order queue and the day's tally: one record per customer spawned, the countdown of
// the customer at the till, strikes for customers who walked out unserved, and the day rule (won
// once enough customers paid, lost once too many walked out). The outcome is decided once a day.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "restaurant/OrderTaker.h"

class UIManager;
class CookManager;
class GamePlayManager;

class OrderSystem : public engine::Behaviour {
  ENGINE_TYPE(OrderSystem, engine::Behaviour)

 public:
  // The first order system that woke; a later one does not replace it.
  static OrderSystem* instance();

  // Customers to serve for the day.
  int TotalCanBeTake = 3;
  // Customers dealt: +1 per payment, -1 per walk-out; can go below zero.
  int CurrentOrderIsGoinOn = 0;
  // Strikes that lose the day.
  int StrikeRate = 3;
  int CurrentStike = 0;
  int BurgerNumbers = 1;
  // Oldest first. Records are shared with CookManager::TakeTheOrder.
  std::vector<std::shared_ptr<OrderTaker>> OrderingTheSystem;
  engine::Ref<UIManager> UI;
  // Seconds each customer waits (a busier day is less patient).
  float WaitingTime = 250;

  void Awake() override;
  void Start() override;

  // A day's own tuning, set by its activity when it starts.
  void SetDayTarget(int customers) { TotalCanBeTake = customers; }
  void SetWaitingTime(float seconds) { WaitingTime = seconds; }

  // Appends the record of a customer just spawned (or about to be).
  void GetDataFromCurrentAi();
  // The scene binds this to the arrival event: the customer at the till orders.
  void OrderHasCome();
  // Opens the burger station for record `OrderNumber`, shows the order hint and the greeting and
  // starts that record's countdown. An index outside the queue is reported and changes nothing.
  void AssignNextOrder(int OrderNumber);
  engine::Routine GiveCurrentAiWaitTime(int Number);
  // The burger reached the counter: the countdown stops, the record leaves the queue 0.5 s later.
  void DeliveredCurrentOrder();
  engine::Routine GetCurrentAiEating(CookManager* ManagerCook);
  // An order was taken and its burger has not been handed over yet.
  bool WaitingForDelivery() const { return waiting_; }
  // The burger is being set on the counter: the countdown stops at once.
  void StopWaiting();

  // After a payment: invokes CompleteLevelevent when the target is reached with strikes to spare,
  // FailingEvents when it is not and the strikes ran out. Nothing once the day was decided.
  void ApplyDayRule();
  // Whether the day was won or lost already (each can happen once, and only one of them).
  bool DayDecided() const { return dayDecided_; }

  // The day's tally, for the summary.
  int Served() const { return served_; }
  void CountPayment() { ++served_; }
  // Scaled time at which the scene's service objects started (the start of the day).
  double DayStarted() const { return dayStarted_; }

  static void Reflect(engine::TypeBuilder<OrderSystem>& t);

 private:
  engine::Routine LookUpUI();
  void Timeout(int Number, GamePlayManager* g);
  void DecideDay(bool won);
  std::vector<engine::RoutineHandle> countdowns_;
  bool dayDecided_ = false;
  bool waiting_ = false;
  int served_ = 0;
  double dayStarted_ = 0;
  static inline engine::Ref<OrderSystem> instance_;
};
