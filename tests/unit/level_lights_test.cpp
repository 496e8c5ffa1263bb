// The lights backdrop: its first 17 random draws, the placement formula, its own clock with the
// respawn and wisp timers, and the alphas of a light's show and the wisps' fade.
#include <gtest/gtest.h>

#include <cmath>

#include "level/lights_backdrop.h"
#include "platform/graphic_context.h"
#include "shell/common/random.h"
#include "support/level_fixtures.h"
#include "support/program_state.h"
#include "support/test_pictures.h"

namespace {

using level_fixtures::ReferenceRandom;

// Maps a draw onto [0, 1] by dividing by 32767, so the largest draw, 32767, gives exactly 1 and a
// draw of 0 gives 0.
double fraction(ReferenceRandom& r) { return r.next() / 32767.0; }

// The values a freshly built Light should hold, recomputed here from the reference generator and
// not from the backdrop's own code.
struct ExpectedLight {
    float phase, scale;
    int x, y;
};

// Takes four draws in a fixed order: phase, scale, x and y. With index 2, a scale of 0.5 and u =
// 1, x = 682 − trunc(−341 + 91) = 682 + 250 = 932.
ExpectedLight expected_light(ReferenceRandom& r, int index)
{
    ExpectedLight e;
    e.phase = static_cast<float>(fraction(r) * 3000);
    e.scale = static_cast<float>(fraction(r) * 0.5 + 0.5);
    const double u = fraction(r);
    // The float scale is widened to double before the multiply, so the product carries the float's
    // rounding. 364 × 0.5 is the 182 that the respawn test uses.
    e.x = 341 * index - static_cast<int>(std::trunc(u * -341 + static_cast<double>(e.scale) * 364 * 0.5));
    e.y = static_cast<int>(std::trunc(fraction(r) * 384));
    return e;
}

// Each test starts from a reset program state. The backdrop's constructor then takes its draws
// from the generator's first state.
class Lights : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();  // the random generator at 1: the run's first lights
        backdrop = std::make_unique<LightsBackdrop>(gc);
    }
    GraphicContext gc;
    std::unique_ptr<LightsBackdrop> backdrop;
};

// Three lights take four draws each and five wisps take one each, 17 in all. The live generator's
// next draw must match the reference's 18th, or a missing or extra draw has shifted the sequence.
TEST_F(Lights, TheRunsFirst17DrawsPlaceTheLightsAndChooseTheWisps)
{
    ReferenceRandom r(1);
    for (int i = 0; i < 3; ++i) {
        const ExpectedLight e = expected_light(r, i);
        const Light& light = *backdrop->lights[i];
        EXPECT_EQ(light.index, i);
        EXPECT_EQ(light.phase_ms, e.phase) << i;
        EXPECT_EQ(light.scale, e.scale) << i;
        EXPECT_EQ(light.x, e.x) << i;
        EXPECT_EQ(light.y, e.y) << i;
        EXPECT_GE(light.scale, 0.5f);
        EXPECT_LE(light.scale, 1.0f);
    }
    // A wisp is on when its draw is 16383 or less.
    for (int n = 0; n < 5; ++n) EXPECT_EQ(backdrop->wisp_on[n], r.next() <= 16383) << n;
    // Reads the live generator once. A mismatch here means the constructor took more or fewer than
    // 17 draws.
    EXPECT_EQ(random_draw(), r.next()) << "exactly 17 draws";
    EXPECT_EQ(backdrop->last_time_s, 0);
    EXPECT_EQ(backdrop->light_timer_ms, 0);
    EXPECT_EQ(backdrop->wisp_timer_ms, 0);
    EXPECT_FALSE(backdrop->skip_next_update);
}

// Reseeding the generator with 1 before a second construction must reproduce each light's position
// and phase.
TEST_F(Lights, EveryRunStartsWithTheSameLights)
{
    set_random_state(1);
    LightsBackdrop again(gc);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(again.lights[i]->x, backdrop->lights[i]->x);
        EXPECT_EQ(again.lights[i]->y, backdrop->lights[i]->y);
        EXPECT_EQ(again.lights[i]->phase_ms, backdrop->lights[i]->phase_ms);
    }
}

// The generator's state from which the next two draws are `first` and `second`.
std::uint32_t state_before(int first, int second)
{
    // Inverse of the multiplier modulo 2^32 (Newton's iteration on odd numbers).
    std::uint32_t inverse = 214013u;
    // For an odd number the starting guess is already right in its low 3 bits, and each step
    // doubles the correct bits: 3, 6, 12, 24, 48, 96. Five steps therefore cover all 32 bits.
    for (int i = 0; i < 5; ++i) inverse *= 2 - 214013u * inverse;
    // The search takes the state after the first draw to hold `first` in bits 16 to 30. It tries
    // all 2 × 65536 choices of bit 31 and the low 16 bits.
    for (std::uint32_t top = 0; top < 2; ++top)
        for (std::uint32_t low = 0; low < 65536; ++low) {
            const std::uint32_t after_first = (top << 31) | (static_cast<std::uint32_t>(first) << 16) | low;
            ReferenceRandom r(after_first);
            // Undoing one step means subtracting the increment and multiplying by the inverse,
            // which gives the state before the first draw.
            if (r.next() == second) return (after_first - 2531011u) * inverse;
        }
    // Returns a fixed state after the recorded failure, so the caller still runs to its own
    // checks.
    ADD_FAILURE() << "no state found";
    return 1;
}

// A first draw of 0 gives scale 0 × 0.5 + 0.5 = 0.5. A second draw of 32767 gives u = 1, the far
// end of the x range.
TEST(LightPlacement, IndexTwoWithTheLargestDrawAndHalfScaleStandsAt932)
{
    const std::uint32_t s = state_before(0, 32767);
    {
        // Confirms the found state yields 0 and then 32767 before relying on it. ASSERT stops the
        // test if it does not.
        ReferenceRandom check(s);
        ASSERT_EQ(check.next(), 0);
        ASSERT_EQ(check.next(), 32767);
    }
    set_random_state(s);
    // The phase is passed in here, so construction takes only the scale and x draws, in that
    // order.
    Light light(2, 0);
    EXPECT_EQ(light.scale, 0.5f);
    EXPECT_EQ(light.x, 932);  // 682 − trunc(−341 + 91)
}

// Respawn takes three draws (scale, x, y), no phase draw. It restarts the phase at 0 and keeps the
// index.
TEST_F(Lights, RespawnTakesThreeDrawsAndRestartsTheShow)
{
    Light& light = *backdrop->lights[1];
    light.phase_ms = 2000;
    const std::uint32_t s = random_state();
    ReferenceRandom r(s);
    light.respawn();
    const double scale_u = fraction(r);
    EXPECT_EQ(light.scale, static_cast<float>(scale_u * 0.5 + 0.5));
    const double x_u = fraction(r);
    // The 341 is 341 × index for index 1, and 182 is the 364 × 0.5 from the placement formula.
    EXPECT_EQ(light.x, 341 - static_cast<int>(std::trunc(x_u * -341 + static_cast<double>(light.scale) * 182)));
    EXPECT_EQ(light.y, static_cast<int>(std::trunc(fraction(r) * 384)));
    EXPECT_EQ(light.phase_ms, 0);
    EXPECT_EQ(light.index, 1);
}

// A skipped update only stores the time and clears the flag. The next update advances the phase
// and both timers by the step in ms, here (5.1f − 5.0) × 1000 worked out in double.
TEST_F(Lights, TheClockStepsByTheSongTimeAndSkipsOnceWhenAsked)
{
    const float phase0 = backdrop->lights[0]->phase_ms;
    backdrop->skip_next_update = true;
    backdrop->update(5.0f);
    EXPECT_EQ(backdrop->last_time_s, 5.0f);
    EXPECT_FALSE(backdrop->skip_next_update);
    EXPECT_EQ(backdrop->lights[0]->phase_ms, phase0) << "a skipped update only records the time";
    backdrop->update(5.1f);
    const float step = static_cast<float>((static_cast<double>(5.1f) - 5.0f) * 1000);
    EXPECT_EQ(backdrop->lights[0]->phase_ms, phase0 + step);
    EXPECT_EQ(backdrop->light_timer_ms, step);
    EXPECT_EQ(backdrop->wisp_timer_ms, step);
}

// Phases after both steps: light 0 goes 2649 → 2999 → 3999, light 1 goes 100 → 450 → 1450, and
// light 2 reaches 3000 after the first step. Only phases outside the show count as finished.
TEST_F(Lights, RespawnOffersComeOnTheFirstUpdatePast350MsAndOnlyToFinishedLights)
{
    backdrop->lights[0]->phase_ms = 3000 - 351;  // finished after this step
    backdrop->lights[1]->phase_ms = 100;         // in its show
    backdrop->lights[2]->phase_ms = 3000 - 350;  // exactly at 3000 afterwards: finished, not drawn
    backdrop->light_timer_ms = 0;
    // A 350 ms step brings the timer to exactly 350, which does not pass the limit, so no offers
    // are made and no draws are taken.
    backdrop->update(0.35f);
    EXPECT_EQ(backdrop->light_timer_ms, static_cast<float>(static_cast<double>(0.35f) * 1000))
        << "350 ms is not yet past 350";
    const float timer_before = backdrop->light_timer_ms;
    ASSERT_LE(timer_before, 350.0f);

    const std::uint32_t s = random_state();
    ReferenceRandom r(s);
    // The timer reaches 1350 and passes 350, so the lights are checked once. The timer then
    // restarts at 0 rather than keeping the excess.
    backdrop->update(1.35f);  // a 1000-ms step: one check
    EXPECT_EQ(backdrop->light_timer_ms, 0) << "the time past 350 ms is not carried over";
    // Lights 0 and 2 are offered a respawn, one draw each; a respawn takes three more.
    const int offer0 = r.next();
    if (offer0 <= 26213) {
        EXPECT_EQ(backdrop->lights[0]->phase_ms, 0);
        for (int i = 0; i < 3; ++i) r.next();
    }
    const int offer2 = r.next();
    if (offer2 <= 26213) {
        EXPECT_EQ(backdrop->lights[2]->phase_ms, 0);
        for (int i = 0; i < 3; ++i) r.next();
    }
    EXPECT_GT(backdrop->lights[1]->phase_ms, 1000) << "a light in its show is left alone";
    // The live generator's next draw must match the reference, which proves the exact number of
    // offer and respawn draws.
    EXPECT_EQ(random_draw(), r.next());
}

// A phase of −5 is outside the show, so light 0 is offered a respawn, while lights 1 and 2 at 10
// ms are in theirs. A timer of 400 already past 350 makes an update with a zero step check them.
TEST_F(Lights, RespawnChanceIsDrawsUpTo26213)
{
    for (int draw : {26213, 26214}) {
        backdrop->lights[0]->phase_ms = -5;
        backdrop->lights[1]->phase_ms = 10;
        backdrop->lights[2]->phase_ms = 10;
        backdrop->light_timer_ms = 400;
        backdrop->wisp_timer_ms = 0;
        backdrop->last_time_s = 0;
        // The state whose next draw is `draw`: walk the generator until it comes.
        std::uint32_t s = 1;
        // Steps the state forward one draw at a time from 1 until the reference's next draw is
        // `draw`.
        for (;;) {
            ReferenceRandom r(s);
            if (r.next() == draw) break;
            s = s * 214013u + 2531011u;
        }
        set_random_state(s);
        backdrop->update(0);
        EXPECT_EQ(backdrop->lights[0]->phase_ms == 0, draw == 26213) << draw;
    }
}

// A light timer of −1e6 never passes 350, so every draw seen here belongs to the wisps.
TEST_F(Lights, WispsAreSwitchedEvery4000Ms)
{
    backdrop->wisp_timer_ms = 3999;
    backdrop->light_timer_ms = -1e6f;  // keep the lights' draws out of the way
    const std::uint32_t s = random_state();
    // 3999 + 1 = 4000, which is not past the limit, so the generator state stays untouched.
    backdrop->update(0.001f);
    EXPECT_EQ(random_state(), s) << "not yet past 4000";
    ReferenceRandom r(random_state());
    // 4000 + 1 = 4001 passes the limit. The timer restarts at 0 and the five wisps take one draw
    // each.
    backdrop->update(0.002f);
    EXPECT_EQ(backdrop->wisp_timer_ms, 0);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(backdrop->wisp_on[n], r.next() <= 16383) << n;
}

// Going from 10 s back to 0 s is a −10000 ms step, applied alike to the phase and both timers. The
// negative values then hide the light and drive the wisp fade below 0.
TEST_F(Lights, ASeekBackStepsEveryClockBackAlike)
{
    backdrop->update(10.0f);
    const float phase = backdrop->lights[0]->phase_ms;
    const float light_timer = backdrop->light_timer_ms;
    const float wisp_timer = backdrop->wisp_timer_ms;
    backdrop->update(0.0f);
    EXPECT_EQ(backdrop->lights[0]->phase_ms, phase - 10000);
    EXPECT_EQ(backdrop->light_timer_ms, light_timer - 10000);
    EXPECT_EQ(backdrop->wisp_timer_ms, wisp_timer - 10000);
    EXPECT_LT(wisp_fade(backdrop->wisp_timer_ms), 0);
    EXPECT_EQ(light_alphas(backdrop->lights[0]->phase_ms).a, -1) << "hidden until respawned";
}

// Sprite a fades in over 0 to 600 ms. Sprite b appears at 1200 and is fully in by 1800. Both fade
// out together over 2400 to 3000. Phases below 0, at or past 3000, or NaN are not drawn. For
// example, 300 gives a = 0.5.
TEST(LightAlphaTable, EdgesOfTheShow)
{
    struct Case {
        float phase, a, b;
    };
    // −1 marks a sprite that is not drawn at that phase.
    const float nd = -1;  // not drawn
    const Case cases[] = {
        {-0.001f, nd, nd},
        {0, 0, nd},
        {300, 0.5f, nd},
        {599.9f, static_cast<float>(599.9f / 600.0), nd},
        {600, 1, nd},
        {1199.99f, 1, nd},
        {1200, 1, 0},
        {1800, 1, 1},
        {1800.0001f, 1, 1},
        {1800.0002f, 1, 1},
        {2399.9f, 1, 1},
        {2400, 1, 1},
        {2999.9f, static_cast<float>(1 - (2999.9f - 2400.0) / 600), static_cast<float>(1 - (2999.9f - 2400.0) / 600)},
        {3000, nd, nd},
        {NAN, nd, nd},
    };
    for (const auto& c : cases) {
        const LightAlphas got = light_alphas(c.phase);
        EXPECT_EQ(got.a, c.a) << c.phase;
        EXPECT_EQ(got.b, c.b) << c.phase;
    }
    // The float just below the fourth row's start is 1800 itself: the third row ends there, at alpha 1.
    EXPECT_EQ(std::nextafter(1800.0001f, 0.0f), 1800.0f);
}

// The fade rises over the first third of the 4000 ms cycle (0 to 1333.33), holds at 1, and falls
// to 0 at 4000. A negative timer gives a negative value.
TEST(WispFade, InOverTheFirstThirdOutOverTheLast)
{
    EXPECT_EQ(wisp_fade(0), 0);
    EXPECT_EQ(wisp_fade(666.6667f), static_cast<float>(666.6667f / static_cast<double>(1333.3334f)));
    EXPECT_EQ(wisp_fade(1333.3334f), 1);
    EXPECT_EQ(wisp_fade(2000), 1);
    EXPECT_EQ(wisp_fade(2666.6667f), 1);
    EXPECT_NEAR(wisp_fade(4000), 0, 1e-6);
    EXPECT_LT(wisp_fade(-100), 0);
}

// Lights 0 and 1 are hidden, so the sprite settings read afterwards can only come from light 2. At
// 1500 ms, b is halfway through its 1200 to 1800 fade-in. A wisp timer of 2000 lies in the wisp
// fade's full middle third.
TEST_F(Lights, DrawGivesEachSpriteItsAlphaAndTheLightsScale)
{
    // An offscreen canvas lets the drawing run without a window, and the result is saved as a
    // picture.
    GraphicContext canvas = GraphicContext::offscreen();
    for (auto& light : backdrop->lights) light->phase_ms = -1;
    backdrop->lights[2]->phase_ms = 1500;  // a fully in, b half in
    backdrop->lights[2]->scale = 0.75f;
    backdrop->wisp_timer_ms = 2000;
    for (bool& on : backdrop->wisp_on) on = true;
    backdrop->draw(canvas);
    EXPECT_EQ(backdrop->light_a->get_alpha(), 1.0f);
    EXPECT_EQ(backdrop->light_b->get_alpha(), 0.5f);
    EXPECT_EQ(backdrop->light_a->get_scale_x(), 0.75f);
    EXPECT_EQ(backdrop->light_b->get_scale_y(), 0.75f);
    for (const auto& wisp : backdrop->wisps) EXPECT_EQ(wisp->get_alpha(), 1.0f);
    test_pictures::keep(canvas, "lights_backdrop.png");
}

}  // namespace
