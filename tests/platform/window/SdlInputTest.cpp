// SDL events become the engine's input: pixels from the bottom-left (high-dpi too), small finger
// numbers for touches, keys by name; touch-made mouse events and key repeats are dropped; game
// controllers through SDL's game-controller API, plugged in and out while the game runs.
#include "platform/input/Input.h"
#include "platform/window/SdlInput.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Builds SDL events by hand, passes each to SdlInput::Apply through Send, and reads the outcome
// from the static Input queries. Events must be sent before Step, because the queries are checked
// against the state after the step, and a press or release edge lasts for one step. The last test
// instead drains SDL's real event queue, so opening and closing a pad runs on the events SDL
// itself raises.
class SdlInputTest : public bctest::WorldFixture {
 protected:
  SdlInputTest() {
    // A 640x360 window drawn at twice the pixels.
    input.SetSizes(640, 360, 1280, 720);
  }
  void Send(const SDL_Event& e) { input.Apply(e); }
  // Motion and button data are separate members of SDL's event union, so only the one matching the
  // type is filled; for motion the button argument is ignored.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
      e.button.which = which;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window from its top-left, not as pixels.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
  }
  SdlInput input;
};

TEST_F(SdlInputTest, TheMouseIsInPixelsFromTheBottomLeftWithButtonEdges) {
  Send(Mouse(SDL_MOUSEMOTION, 100, 60));
  Step();
  // Window units double to pixels and y is turned over: (100, 60) becomes (200, 120) from the top,
  // which is 720 - 120 = 600 from the bottom.
  EXPECT_EQ(Input::MousePosition(), Vector3(200, 720 - 120, 0));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 350, SDL_BUTTON_RIGHT));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::MousePosition(), Vector3(20, 20, 0));
  // A step with no new event ends the press edge but keeps the button held.
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButton(1));
  Send(Mouse(SDL_MOUSEBUTTONUP, 10, 350, SDL_BUTTON_RIGHT));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  // What a touch screen makes up as mouse events is not a second pointer.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  Step();
  // The left button was not pressed earlier in this test, so a held state here could only come
  // from the touch-made event.
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlInputTest, FingersBecomeTouchesNumberedFromZero) {
  // The ids are arbitrary and out of order: numbers follow the order of going down, not the size
  // of SDL's id.
  Send(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
  Send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
  Step();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // 0.25 of 1280 is 320; 0.25 of 720 is 180 from the top, so 540 from the bottom.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(320, 540));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  Send(Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f));
  Send(Finger(SDL_FINGERMOTION, 77, 0.6f, 0.5f));
  Step();
  for (const Touch& t : Input::Touches()) {
    EXPECT_EQ(t.phase, t.fingerId == 0 ? TouchPhase::Ended : TouchPhase::Moved);
  }
  // The freed number goes to the next finger down.
  Send(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
  Step();
  bool sawNew = false;
  for (const Touch& t : Input::Touches()) sawNew |= t.fingerId == 0 && t.phase == TouchPhase::Began;
  EXPECT_TRUE(sawNew);
  // A finger that was never down is ignored.
  Send(Finger(SDL_FINGERUP, 1234, 0.1f, 0.1f));
  // Nothing is asserted after this step; the test only needs the unknown finger to pass through
  // without a failure.
  Step();
}

TEST_F(SdlInputTest, KeysMapByNameRepeatsAreDroppedAndLosingFocusReleasesThem) {
  // Keypad Enter shares Return with the main key, and a key the engine has no code for gives None.
  const std::pair<SDL_Keycode, KeyCode> keys[] = {{SDLK_w, KeyCode::W},
                                                  {SDLK_3, KeyCode::Alpha3},
                                                  {SDLK_F5, KeyCode::F5},
                                                  {SDLK_SPACE, KeyCode::Space},
                                                  {SDLK_LSHIFT, KeyCode::LeftShift},
                                                  {SDLK_UP, KeyCode::UpArrow},
                                                  {SDLK_KP_ENTER, KeyCode::Return},
                                                  {SDLK_PRINTSCREEN, KeyCode::None}};
  for (const auto& [sdl, key] : keys) EXPECT_EQ(SdlInput::KeyFromSdl(sdl), key) << SDL_GetKeyName(sdl);

  Send(Key(SDL_KEYDOWN, SDLK_w));
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  Send(Key(SDL_KEYDOWN, SDLK_w, 1));
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W)) << "a held key's repeats are not new presses";
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_GT(Input::GetAxisRaw("Vertical"), 0);

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // Apply reports the focus change to its caller as 0 for lost. No key-up for W is ever sent, so
  // the release checked below comes from this event alone.
  EXPECT_EQ(input.Apply(focus).focus, 0);
  Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(input.Apply(quit).quit);
}

TEST_F(SdlInputTest, ControllerButtonsAndSticksBecomeTheGamepadWithUpPositive) {
  world().GetSystem<InputSystem>();
  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
  Send(b);
  SDL_Event a{};
  a.type = SDL_CONTROLLERAXISMOTION;
  a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // SDL's stick y grows downwards, so full deflection away, -32767, must come out as +1.0; the x
  // axis keeps its sign.
  a.caxis.value = -32767;  // SDL: pushed away from the player
  Send(a);
  a.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
  a.caxis.value = 32767;
  Send(a);
  Step();
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::Y));
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 1.0f) << "forward is up";
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightX), 1.0f);
  b.type = SDL_CONTROLLERBUTTONUP;
  Send(b);
  Step();
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::Y));
}

// A virtual pad of SDL's own stands for a real one: added, pressed and pulled out again.
TEST_F(SdlInputTest, APadPluggedInWhilePlayingIsOpenedReadAndClosedWhenPulledOut) {
  world().GetSystem<InputSystem>();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  // Empties the whole queue before stepping once, so everything pending lands in the same step.
  auto pump = [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Send(e);
    Step();
  };
  // Clears whatever was queued by starting the subsystem, so that the next pump deals with the
  // virtual pad.
  pump();
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  pump();
  EXPECT_EQ(input.PadCount(), 1);
  EXPECT_TRUE(Input::GamepadConnected());
  // Setting a virtual button needs an open joystick. This handle is the test's own, and SDL counts
  // opens, so closing it later does not close the pad that SdlInput holds.
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
  // Turns the value set on the virtual pad into events, which the pump then polls.
  SDL_JoystickUpdate();
  pump();
  EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::Start));
  EXPECT_EQ(Input::LastDevice(), InputDevice::Gamepad);
  SDL_JoystickClose(stick);
  // Start was never released, so its going up below must follow from the removal.
  SDL_JoystickDetachVirtual(index);
  pump();
  EXPECT_EQ(input.PadCount(), 0);
  EXPECT_FALSE(Input::GamepadConnected());
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::Start)) << "a pad pulled out lets go of its buttons";
  // Pads are closed while the controller subsystem still runs, since quitting it would leave their
  // handles stale.
  input.ClosePads();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
