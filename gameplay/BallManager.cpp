/*
 * Builds the ball template and makes balls from it. CreateBall makes sure the template is
 * registered, instantiates it under a slot and gives the new ball its id, which paints it for the
 * first time. BuildBall puts together the picture, cover, sounds and burst, then fills the ball's
 * view hooks, through which Ball drives everything seen or heard without knowing the renderers.
 * The hooks hold eng::Ref handles and test them at each call, so a part that is gone is skipped.
 */
#include "gameplay/BallManager.h"

#include "engine/core/Log.h"
#include "engine/core/TransformTweens.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/present/audio/AudioClip.h"
#include "engine/present/audio/AudioSource.h"
#include "gameplay/content/GameSounds.h"
#include "gameplay/content/GameEffects.h"
#include "engine/present/particles/ParticleSystem.h"
#include "gameplay/GameMixer.h"
#include "gameplay/Ball.h"
#include "gameplay/SkinLook.h"
#include "gameplay/hint/Hint.h"

namespace nGameplay {
namespace {

constexpr float kCoverFadeSeconds = 0.3f;

// The view side of a ball: its picture, its cover, its bounce.
void InstallView(Ball& ball, eng::SpriteRenderer& picture, eng::SpriteRenderer& cover) {
  eng::Ref<eng::SpriteRenderer> pictureRef(&picture), coverRef(&cover);
  // Runs on every SetBall and enable. BallColor is taken from the look here, and playPeng later
  // tints the burst with it, so the look must be applied before the ball lands.
  ball.view.refreshPicture = [pictureRef, coverRef](Ball& b) {
    const BallLook look = CurrentBallLook(b.BallId);
    b.BallColor = {look.color.r, look.color.g, look.color.b, 1};
    if (auto* p = pictureRef.Get()) {
      p->SetPicture(look.ball);
      p->SetSize({kBallDiameter, kBallDiameter});
    }
    if (auto* c = coverRef.Get()) {
      c->SetPicture(look.cover);
      c->SetSize({kBallDiameter, kBallDiameter});
    }
  };
  // Only the case "not hidden, animated" fades; the other cases switch the cover at once.
  ball.view.showCover = [coverRef](Ball&, bool hidden, bool animate) {
    auto* c = coverRef.Get();
    if (!c) return;
    // A fade still running would go on lowering the alpha of a cover that has just been shown
    // again.
    eng::TweenSystem::Instance().KillTarget(c);
    if (hidden || !animate) {
      c->SetVisible(hidden);
      // A killed fade leaves the alpha part way down, so it is put back to full.
      c->SetAlpha(1);
      return;
    }
    c->SetVisible(true);
    // The cover is the tween's target, which is how the KillTarget above finds this fade. Once
    // invisible it gets its alpha back, ready for the next time it is shown.
    eng::DOFade(*c, 0, kCoverFadeSeconds).SetTarget(c).OnComplete([coverRef] {
      if (auto* cc = coverRef.Get()) {
        cc->SetVisible(false);
        cc->SetAlpha(1);
      }
    });
  };
  // The cover stays one step in front of its picture: 1 and 2 at rest, 10 and 11 in flight.
  ball.view.setDrawOrder = [pictureRef, coverRef](Ball&, int order) {
    if (auto* p = pictureRef.Get()) p->SetDrawOrder(order);
    if (auto* c = coverRef.Get()) c->SetDrawOrder(order + 1);
  };
  // RestPose passes 0 to mean upright, so 0 is kept as no rotation instead of becoming -90. A
  // heading of 135 turns the picture by 45.
  ball.view.setFacing = [pictureRef](Ball&, float degrees) {
    // The art is lit from the upper left; facing is measured from +x, so upright is 90.
    if (auto* p = pictureRef.Get()) p->GetTransform().SetLocalRotation(degrees == 0 ? 0 : degrees - 90);
  };
  ball.view.playBounce = [pictureRef](Ball&) {
    auto* p = pictureRef.Get();
    if (!p) return;
    // A short squash on landing, on the picture so it never fights the ball's own motion.
    eng::Transform& t = p->GetTransform();
    // Ends a bounce still running, so two scale tweens never pull on the same picture; the squash
    // then starts from fixed values, not from a half-finished scale.
    eng::DOKill(t);
    t.SetLocalScale({1.12f, 0.86f, 1});
    eng::DOScale(t, eng::Vec3{1, 1, 1}, 0.25f).SetEase(eng::Ease::OutBack);
  };
}

eng::AudioSource& AddSound(eng::Object& root, const char* name, const char* clip) {
  auto& source = root.GetWorld().CreateObject(name, &root).AddComponent<eng::AudioSource>();
  source.SetClip(eng::AudioClip::Load(clip));
  source.SetOutputGroup(nGameplay::GameMixer());
  return source;
}

// Sounds and the landing burst of a ball.
void InstallCues(Ball& ball, eng::Object& root) {
  // Comes before AddSound, which loads the clips by name.
  nContent::GameSounds::RegisterAll();
  eng::Ref<eng::AudioSource> popOut(&AddSound(root, "SoundPopOut", nContent::sounds::kPop));
  eng::Ref<eng::AudioSource> insert(&AddSound(root, "SoundInsert", nContent::sounds::kTock));
  auto& pengObject = root.GetWorld().CreateObject("VfxPeng", &root);
  auto& peng = pengObject.AddComponent<eng::ParticleSystem>();
  peng.LoadSettings(nContent::effects::kPeng);
  eng::Ref<eng::ParticleSystem> pengRef(&peng);
  ball.view.playPopOut = [popOut](Ball&) {
    if (auto* s = popOut.Get()) s->Play();
  };
  ball.view.playInsert = [insert](Ball&, float pitch, float volume) {
    if (auto* s = insert.Get()) {
      s->SetPitch(pitch);
      s->SetVolume(volume);
      s->Play();
    }
  };
  ball.view.playPeng = [pengRef](Ball& b) {
    if (auto* p = pengRef.Get()) {
      p->SetStartRgb(b.BallColor);
      p->Play();
    }
  };
}

void BuildBall(eng::Object& root) {
  auto& world = root.GetWorld();
  auto& pictureObject = world.CreateObject("Picture", &root);
  // A ball rests on its slot: the picture's centre stands a radius (and a hair) above it.
  pictureObject.GetTransform().SetLocalPosition({0, kBallRestHeight, 0});
  auto& picture = pictureObject.AddComponent<eng::SpriteRenderer>();
  picture.SetDrawOrder(Ball::kRestDrawOrder);
  // The cover is a child of the picture, so the turn in flight and the squash on landing carry it
  // along.
  auto& coverObject = world.CreateObject("Cover", &pictureObject);
  auto& cover = coverObject.AddComponent<eng::SpriteRenderer>();
  cover.SetDrawOrder(Ball::kRestDrawOrder + 1);
  cover.SetVisible(false);
  // The hooks are still empty when Ball is added, and Ball tests each one before calling it, so an
  // early refresh does nothing. The first real one comes from SetBall in CreateBall.
  auto& ball = root.AddComponent<Ball>();
  InstallView(ball, picture, cover);
  InstallCues(ball, root);
  root.AddComponent<nHint::Hint>().target = &picture;
}

}  // namespace

void BallManager::RegisterTemplates() {
  auto& world = eng::GetWorld();
  if (!world.HasTemplate(kBallTemplate)) world.RegisterTemplate(kBallTemplate, BuildBall);
}

Ball* BallManager::CreateBall(int id, eng::Vec3 position, eng::Object* slot) {
  RegisterTemplates();
  eng::Object* object = eng::GetWorld().Instantiate(kBallTemplate, slot, position);
  if (!object) return nullptr;
  object->GetTransform().SetLocalRotation(0);
  auto* ball = object->GetComponent<Ball>();
  if (!ball) {
    eng::Log::Error("Ball template has no Ball component");
    return nullptr;
  }
  ball->SetBall(id);
  return ball;
}

}  // namespace nGameplay
