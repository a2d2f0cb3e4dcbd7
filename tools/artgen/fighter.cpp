// The fighter at the top left of the window: a martial artist seen from behind, topknot and
// headband, a sword slung across the back, lit from the upper left.
#include "pictures.h"

#include <algorithm>

namespace art {

namespace {
constexpr Rgb kSkin{0xC0, 0x80, 0x50};
constexpr Rgb kSkinDark{0x7A, 0x48, 0x28};
constexpr Rgb kHair{0x2C, 0x1C, 0x12};
constexpr Rgb kJacket{0x2A, 0x60, 0x96};
constexpr Rgb kJacketDark{0x12, 0x2C, 0x4E};
constexpr Rgb kTrousers{0x2A, 0x2C, 0x50};
constexpr Rgb kTrousersDark{0x14, 0x14, 0x2A};
constexpr Rgb kBoot{0x46, 0x2E, 0x1C};
constexpr Rgb kSash{0xB0, 0x20, 0x18};
constexpr Rgb kScabbard{0x5A, 0x30, 0x1A};
constexpr Rgb kGold{0xD8, 0xA8, 0x38};
constexpr Rgb kGrip{0xE0, 0xD8, 0xC0};

// Light falls from the left: a colour fades to its dark side across [x0, x1].
Paint acrossX(Rgb light, Rgb dark, double x0, double x1)
{
    return [=](double x, double) { return mix(light, dark, std::clamp((x - x0) / (x1 - x0), 0.0, 1.0)); };
}

// The same shape on both sides of the figure's middle (x = 42.5).
std::vector<double> mirrored(std::vector<double> xy)
{
    for (std::size_t i = 0; i < xy.size(); i += 2)
        xy[i] = 85 - xy[i];
    return xy;
}
} // namespace

Canvas fighter()
{
    Canvas c(85, 119);
    const int n = 4;

    c.fill(ellipse(42.5, 112.5, 31, 3.5), Rgb{0x1C, 0x1C, 0x20}, n);

    // Legs in wide trousers, feet apart.
    const std::vector<double> leftLeg = {27, 64, 42.5, 64, 40, 106, 22, 106};
    c.fill(polygon(leftLeg), acrossX(kTrousers, kTrousersDark, 22, 44), n);
    c.fill(polygon(mirrored(leftLeg)), acrossX(kTrousers, kTrousersDark, 36, 64), n);
    c.fill(roundedRect(20, 103, 41, 111, 3), acrossX(kBoot, shade(kBoot, 0.5), 20, 41), n);
    c.fill(roundedRect(44, 103, 65, 111, 3), acrossX(kBoot, shade(kBoot, 0.5), 44, 65), n);

    // Bare arms hanging a little away from the body, wrists wrapped, fists closed.
    const std::vector<double> leftArm = {15, 38, 27, 40, 23, 62, 20, 79, 12, 78, 13, 60};
    c.fill(polygon(leftArm), acrossX(kSkin, kSkinDark, 11, 28), n);
    c.fill(polygon(mirrored(leftArm)), acrossX(kSkin, kSkinDark, 57, 74), n);
    c.fill(rect(11.5, 72, 21, 77), Rgb{0xD8, 0xD0, 0xB8}, n);
    c.fill(rect(64, 72, 73.5, 77), Rgb{0xA8, 0xA0, 0x88}, n);
    c.fill(ellipse(16, 82, 5, 5.5), acrossX(kSkin, kSkinDark, 11, 21), n);
    c.fill(ellipse(69, 82, 5, 5.5), acrossX(kSkin, kSkinDark, 64, 74), n);
    // The backs of the upper arms and the elbows, in shadow.
    c.fill(stroke({24, 44, 22, 58, 20.5, 63}, 0.7), kSkinDark, n);
    c.fill(stroke({61, 44, 63, 58, 64.5, 63}, 0.7), shade(kSkinDark, 0.8), n);

    // The sleeveless jacket over broad shoulders.
    c.fill(unite({polygon({19, 35, 66, 35, 57, 68, 28, 68}), ellipse(23, 40, 8, 7), ellipse(62, 40, 8, 7)}),
           acrossX(kJacket, kJacketDark, 16, 70), n);
    c.fill(stroke({42.5, 38, 42.5, 62}, 0.6), shade(kJacketDark, 0.8), n);
    // Shoulder blades under the cloth, and the folds drawn in at the waist.
    c.fill(stroke({30, 42, 34, 50, 38, 52}, 0.6), shade(kJacket, 0.7), n);
    c.fill(stroke({55, 42, 51, 50, 47, 52}, 0.6), shade(kJacketDark, 0.8), n);
    c.fill(stroke({31, 58, 35, 61}, 0.5), shade(kJacket, 0.7), n);
    c.fill(stroke({54, 58, 50, 61}, 0.5), shade(kJacketDark, 0.8), n);

    // The sash, knotted at the back, its ends hanging.
    c.fill(rect(27.5, 61, 57.5, 67), acrossX(kSash, shade(kSash, 0.5), 27, 58), n);
    c.fill(polygon({38.5, 65, 42, 65, 40.5, 82, 37, 81}), shade(kSash, 0.85), n);
    c.fill(polygon({43, 65, 46.5, 65, 49, 80, 45.5, 81}), shade(kSash, 0.65), n);
    c.fill(ellipse(42.5, 64.5, 3, 2.5), shade(kSash, 1.1), n);

    // The sword across the back: scabbard from the left hip, hilt over the right shoulder.
    c.fill(stroke({22, 64, 63, 23}, 2.2), acrossX(shade(kScabbard, 1.3), kScabbard, 20, 65), n);
    c.fill(stroke({22, 64, 24, 62}, 2.4), kGold, n);
    c.fill(stroke({60, 19.5, 66, 25.5}, 1.3), kGold, n);
    c.fill(stroke({64, 21.5, 72, 13.5}, 1.6), kGrip, n);
    c.fill(ellipse(73, 12.5, 2.2, 2.2), kGold, n);

    // Neck, ears, the back of the head with its topknot and a headband whose ends fly right.
    c.fill(rect(37, 25, 48, 36), acrossX(kSkin, kSkinDark, 36, 49), n);
    c.fill(ellipse(33.5, 21, 2, 3.2), kSkin, n);
    c.fill(ellipse(51.5, 21, 2, 3.2), kSkinDark, n);
    c.fill(ellipse(42.5, 19, 9, 10.5), acrossX(shade(kHair, 1.6), kHair, 34, 52), n);
    c.fill(ellipse(42.5, 7, 4, 3.5), acrossX(shade(kHair, 1.7), kHair, 38, 47), n);
    // Hair combed up towards the knot.
    c.fill(stroke({37, 25, 38, 16, 41, 10}, 0.45), shade(kHair, 2.2), n);
    c.fill(stroke({41, 27, 41.5, 18, 42, 10}, 0.45), shade(kHair, 1.8), n);
    c.fill(stroke({46, 26, 45, 17, 43.5, 10}, 0.45), shade(kHair, 1.4), n);
    c.fill(rect(40, 9, 45, 11.5), kSash, n);
    c.fill(intersect(ellipse(42.5, 19, 9.2, 10.7), rect(30, 14, 56, 17)), acrossX(kSash, shade(kSash, 0.6), 33, 52), n);
    c.fill(polygon({50, 14.5, 61, 20, 63, 24, 58, 23, 50, 17.5}), shade(kSash, 0.8), n);
    return c;
}

} // namespace art
