#pragma once
// One ball of the board: its colour, whether it is hidden, and its motions. A ball lives under
// the slot anchor of its tube; at rest it sits at the slot's origin.
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/BezierPath.h"
#include "engine/core/Tween.h"

namespace nGameplay {

class Tube;

class Ball : public eng::Component {
 public:
  using Done = std::function<void()>;

  int BallId = 0;
  eng::Color BallColor = eng::Color::White();
  bool IssHideBall = false;
  bool IsBallMoving = false;
  Tube* tube = nullptr;
  eng::Vec3 tangleVector{0, 1, 0};
  eng::Vec3 tangleVectorSmall{0, 0.1f, 0};

  static constexpr int kRestDrawOrder = 1;
  static constexpr int kFlightDrawOrder = 10;
  static constexpr float kLiftSeconds = 0.15f;
  static constexpr float kFlightSeconds = 0.3f;

  void OnEnable() override;
  void OnDestroy() override;

  void SetBall(int id);
  void UpdateBallRenderer();
  void SetHideBall(bool hidden);
  void ShowBallIfHide();
  void OnBallInsert();
  void PlayBallBounce();
  void PlaySoundInsert();
  void CheckCompleteTube();

  // Motions. Each stops every earlier motion of this ball and starts from where it is.
  void MoveToTop(Done done = nullptr);
  void MoveToBot(Done done = nullptr);
  void MoveToNewTubeFromTop(Done done = nullptr);
  void MoveToNewTubeFromBot(Tube* oldTube, Done done = nullptr);

  // Ends whatever motion the ball is in: it rests on its slot at once, upright, at the rest draw
  // order (leaving a level mid-move).
  void Settle();

  int DrawOrder() const { return drawOrder_; }

  // The two flight paths in world space, built from the tops the ball passes (exposed for tests).
  static eng::BezierPath FlightFromTop(eng::Vec3 start, eng::Vec3 targetTop, eng::Vec3 slot, eng::Vec3 v, eng::Vec3 w);
  static eng::BezierPath FlightFromInside(eng::Vec3 start, eng::Vec3 sourceTop, eng::Vec3 targetTop, eng::Vec3 slot,
                                          eng::Vec3 v, eng::Vec3 w);

  // Presentation seams: the view parts of a ball (picture, cover, sounds, bursts) attach here.
  struct View {
    std::function<void(Ball&)> refreshPicture;
    std::function<void(Ball&, bool hidden, bool animate)> showCover;
    std::function<void(Ball&, int drawOrder)> setDrawOrder;
    std::function<void(Ball&)> playPopOut;
    std::function<void(Ball&, float pitch, float volume)> playInsert;
    std::function<void(Ball&)> playPeng;
    std::function<void(Ball&)> playBounce;
    // Turns the picture about its own centre to face the travel (degrees, 0 = upright).
    std::function<void(Ball&, float degrees)> setFacing;
  };
  View view;

 private:
  // Rebuilds a flight's path from where its tubes stand now; false when an end is gone.
  using PathBuilder = std::function<bool(eng::BezierPath&)>;
  // The slot a flight ends on, read where it stands at every step (its start position when the
  // ball has no slot).
  struct FlightEnds {
    eng::Ref<eng::Object> slot;
    eng::Vec3 fallback;
    eng::Vec3 SlotPosition() const;
  };
  static constexpr float kStillDirection = 1e-6f;

  void BeginMotion();
  // Ends every motion now (tweens, the registry of balls in flight) and takes the rest pose.
  void StopMotion();
  // Upright, at the rest draw order.
  void RestPose();
  FlightEnds EndsOfFlight();
  void StartFlight(PathBuilder build, eng::Ref<eng::Object> slot, bool fromTop, Done done);
  void StepFlight(const eng::BezierPath& path, eng::Object* slot, float u);
  void EndFlight(bool fromTop, const Done& done);
  void SetDrawOrder(int order);

  int drawOrder_ = kRestDrawOrder;
};

}  // namespace nGameplay
