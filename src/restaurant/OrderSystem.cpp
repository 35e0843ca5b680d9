// OrderSystem: the queue, the countdown, walk-outs and the day rule.
#include "restaurant/OrderSystem.h"

#include "core/AllEventContainer.h"
#include "core/ClassInstance.h"
#include "core/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "restaurant/AiHandler.h"
#include "restaurant/CookManager.h"
#include "restaurant/CookSponsor.h"
#include "restaurant/GamePlayManager.h"
#include "shell/GameSettings.h"

using namespace engine;

namespace {
// Takes an order from request to delivery or walk-out. GetDataFromCurrentAi queues a record and
// has to come before AssignNextOrder, which hands that record to the kitchen and starts its
// countdown. A delivery stops the countdowns and removes the front record half a second later; a
// countdown that runs out goes to Timeout, which adds a strike and then either prepares the next
// customer or loses the day. These paths share the queue, waiting_ and countdowns_, while
// dayDecided_ lets the day end only once.
bool ValidIndex(const std::vector<std::shared_ptr<OrderTaker>>& q, int i) {
  return i >= 0 && i < static_cast<int>(q.size());
}
void ShowTimer(AiHandler* ai, bool on) {
  if (!ai) return;
  // The countdown calls this every frame, so the object is switched only when its state differs.
  if (GameObject* t = ai->Timer.Get(); t && t->ActiveSelf() != on) t->SetActive(on);
}
AiHandler* Current(GamePlayManager* g) { return g ? g->Current_AiHandle.Get() : nullptr; }
}  // namespace

OrderSystem* OrderSystem::instance() { return FindClassInstance(instance_); }

void OrderSystem::Awake() {
  if (!instance_) instance_ = Ref<OrderSystem>(this);
}

void OrderSystem::Start() {
  dayStarted_ = Time::Now();
  StartCoroutine(LookUpUI());
}

Routine OrderSystem::LookUpUI() {
  co_await WaitForSeconds(2.0f);
  UI = Ref<UIManager>(UIManager::Instance());
}

void OrderSystem::GetDataFromCurrentAi() {
  auto record = std::make_shared<OrderTaker>();
  record->OrderCount = BurgerNumbers;
  record->OrdermakeTime = WaitingTime;
  // The index is the queue length before the append: 0 for an empty queue, 2 when two records
  // wait. Erasing an earlier record does not renumber it.
  record->IndexGotAssigned = static_cast<int>(OrderingTheSystem.size());
  OrderingTheSystem.push_back(std::move(record));
}

void OrderSystem::OrderHasCome() { AssignNextOrder(0); }

void OrderSystem::AssignNextOrder(int OrderNumber) {
  if (!ValidIndex(OrderingTheSystem, OrderNumber)) {
    Log::Warning("OrderSystem: no order " + std::to_string(OrderNumber) + " in a queue of " +
                 std::to_string(OrderingTheSystem.size()));
    return;
  }
  const std::shared_ptr<OrderTaker>& record = OrderingTheSystem[static_cast<size_t>(OrderNumber)];
  if (CookManager* cook = CookManager::Instance()) {
    // The kitchen shares ownership, so the record outlives its removal from the queue; Timeout and
    // the delivery call Clear on it through this pointer.
    cook->TakeTheOrder = record;
    cook->AllowCooking();
  }
  if (UIManager* ui = UIManager::Instance()) {
    ui->HandleHint("Start Cooking The <color=yellow>" + std::to_string(record->OrderCount) + "</color> Burger");
    ui->Display_Helper_Text("Hi, I would Like <color=yellow>One</color> Burger Please ");
  }
  waiting_ = true;
  countdowns_.push_back(StartCoroutine(GiveCurrentAiWaitTime(OrderNumber)));
}

Routine OrderSystem::GiveCurrentAiWaitTime(int Number) {
  GamePlayManager* first = GamePlayManager::Instance();
  Ref<GamePlayManager> g(first);
  if (!ValidIndex(OrderingTheSystem, Number)) co_return;
  while (true) {
    const std::shared_ptr<OrderTaker> record = OrderingTheSystem[static_cast<size_t>(Number)];
    // A record that starts with no time left ends the routine here without Timeout, so it causes
    // no strike.
    if (!(record->OrdermakeTime > 0) || OrderingTheSystem.empty()) co_return;
    AiHandler* ai = Current(g.Get());
    // Relaxed play (a setting): the customer waits as long as it takes, with no timer shown.
    const bool patient = GameSettings::Relaxed();
    ShowTimer(ai, !patient);
    // The customer gets the fraction of time left: 15 s of a WaitingTime of 60 gives 0.25. A
    // WaitingTime of zero gives 0 instead of a division by zero.
    if (ai) ai->ShowWaitLeft(WaitingTime > 0 ? record->OrdermakeTime / WaitingTime : 0);
    co_await NextFrame();
    // The queue may have shrunk during the frame, so the index is checked again and the record
    // fetched anew before time is taken off.
    if (!ValidIndex(OrderingTheSystem, Number)) co_return;
    std::shared_ptr<OrderTaker>& now = OrderingTheSystem[static_cast<size_t>(Number)];
    if (!patient) now->OrdermakeTime -= Time::DeltaTime();
    if (now->OrdermakeTime <= 0) {
      Timeout(Number, g.Get());
      // Timeout has erased the record, so another pass would count down whatever moved into its
      // place.
      co_return;
    }
  }
}

// Number must be a valid index, as the countdown has just checked. The departing customer is dealt
// with before Ai_Generator runs, because that call replaces Current_AiHandle.
void OrderSystem::Timeout(int Number, GamePlayManager* g) {
  OrderingTheSystem.erase(OrderingTheSystem.begin() + Number);
  waiting_ = false;
  AiHandler* ai = Current(g);
  ShowTimer(ai, false);
  CookManager* cook = CookManager::Instance();
  if (cook && cook->TakeTheOrder) cook->TakeTheOrder->Clear();
  if (ai) ai->ExitFromShop();
  CurrentStike += 1;
  // A walk-out also takes one off the count that ApplyDayRule compares with the target: 4 becomes
  // 3.
  CurrentOrderIsGoinOn -= 1;
  Log::Debug("OrderSystem: a customer walked out unserved (strike " + std::to_string(CurrentStike) + " of " +
             std::to_string(StrikeRate) + ")");
  if (cook && !cook->SponsersofCooking.empty()) {
    if (CookSponsor* station = cook->SponsersofCooking[0].Get()) station->CloseStation();
  }
  // With a StrikeRate of 3, strikes 1 and 2 queue a new record and then spawn customers; strike 3
  // loses the day.
  if (CurrentStike < StrikeRate) {
    GetDataFromCurrentAi();
    if (GamePlayManager* gm = GamePlayManager::Instance()) gm->Ai_Generator();
  } else {
    DecideDay(false);
  }
}

// Clearing the list makes a second call harmless, which matters because GiveOrder calls this when
// the box is set down and DeliveredCurrentOrder calls it again on landing.
void OrderSystem::StopWaiting() {
  waiting_ = false;
  for (RoutineHandle h : countdowns_) StopCoroutine(h);
  countdowns_.clear();
}

void OrderSystem::DeliveredCurrentOrder() {
  StopWaiting();
  StartCoroutine(GetCurrentAiEating(CookManager::Instance()));
}

Routine OrderSystem::GetCurrentAiEating(CookManager* ManagerCook) {
  // The handle lets the routine notice if the cook manager is destroyed during the wait.
  Ref<CookManager> cook(ManagerCook);
  co_await WaitForSeconds(0.5f);
  // The queue is checked after the wait, as it may be empty by then. The front record is the one
  // served, matching OrderHasCome, which assigns index 0.
  if (!OrderingTheSystem.empty()) {
    OrderingTheSystem[0]->HasAchieveOrder = true;
    OrderingTheSystem[0]->CustomerIsSatisfied = true;
    OrderingTheSystem.erase(OrderingTheSystem.begin());
  }
  if (CookManager* c = cook.Get(); c && c->TakeTheOrder) c->TakeTheOrder->Clear();
}

// Decides only when exactly one condition holds. With a target of 5 and a StrikeRate of 3, 5
// orders and 2 strikes win, 4 orders and 3 strikes lose, while 5 with 3 or 4 with 2 leave the day
// open.
void OrderSystem::ApplyDayRule() {
  const bool reached = CurrentOrderIsGoinOn >= TotalCanBeTake;
  const bool struckOut = CurrentStike >= StrikeRate;
  if (reached && !struckOut) {
    DecideDay(true);
  } else if (!reached && struckOut) {
    DecideDay(false);
  }
}

void OrderSystem::DecideDay(bool won) {
  if (dayDecided_) return;
  // Set before the event fires, so a listener that leads back here cannot end the day twice. It
  // stays set even when there is no event container to invoke.
  dayDecided_ = true;
  Log::Debug(won ? "OrderSystem: the day is won" : "OrderSystem: the day is lost");
  AllEventContainer* events = AllEventContainer::instance();
  if (!events) return;
  (won ? events->CompleteLevelevent : events->FailingEvents).Invoke();
}

void OrderSystem::Reflect(TypeBuilder<OrderSystem>& t) {
  t.Field("TotalCanBeTake", &OrderSystem::TotalCanBeTake)
      .Field("CurrentOrderIsGoinOn", &OrderSystem::CurrentOrderIsGoinOn)
      .Field("StrikeRate", &OrderSystem::StrikeRate)
      .Field("CurrentStike", &OrderSystem::CurrentStike)
      .Field("BurgerNumbers", &OrderSystem::BurgerNumbers)
      .Field("WaitingTime", &OrderSystem::WaitingTime)
      .Operation("SetDayTarget", &OrderSystem::SetDayTarget)
      .Operation("SetWaitingTime", &OrderSystem::SetWaitingTime)
      .Operation("GetDataFromCurrentAi", &OrderSystem::GetDataFromCurrentAi)
      .Operation("OrderHasCome", &OrderSystem::OrderHasCome)
      .Operation("AssignNextOrder", &OrderSystem::AssignNextOrder)
      .Operation("DeliveredCurrentOrder", &OrderSystem::DeliveredCurrentOrder);
}

BC_REGISTER(OrderSystem)
