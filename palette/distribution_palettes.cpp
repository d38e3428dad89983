// SPDX-License-Identifier: MIT
#include "palette/distribution_palettes.h"
#include "model/angles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace velkora {

namespace {

struct Rgb {
    double r = 0.0; ///< 0..1, gamma-encoded
    double g = 0.0;
    double b = 0.0;
};

int ToByte(double c) {
    return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
}
ColorRef ToColor(Rgb c) {
    return MakeColorRef(ToByte(c.r), ToByte(c.g), ToByte(c.b));
}
Rgb FromBytes(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

double Encode(double linear) {
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

/// A colour of a perceptual lightness-chroma-hue space (the Oklab model) as linear RGB.
std::array<double, 3> LchToLinear(double l, double c, double hueDegrees) {
    const double a = c * std::cos(hueDegrees * Pi / 180.0);
    const double b = c * std::sin(hueDegrees * Pi / 180.0);
    const double l1 = l + 0.3963377774 * a + 0.2158037573 * b;
    const double m1 = l - 0.1055613458 * a - 0.0638541728 * b;
    const double s1 = l - 0.0894841775 * a - 1.2914855480 * b;
    const double l3 = l1 * l1 * l1;
    const double m3 = m1 * m1 * m1;
    const double s3 = s1 * s1 * s1;
    return {4.0767416621 * l3 - 3.3077115913 * m3 + 0.2309699292 * s3,
            -1.2684380046 * l3 + 2.6097574011 * m3 - 0.3413193965 * s3,
            -0.0041960863 * l3 - 0.7034186147 * m3 + 1.7076147010 * s3};
}

/// The perceptual colour with the given lightness and hue and the largest chroma up to `chroma` that the
/// screen can show, so that lightness (what the eye reads as order) is kept exactly.
Rgb PerceptualColour(double l, double chroma, double hueDegrees) {
    auto inGamut = [&](double c) {
        const auto lin = LchToLinear(l, c, hueDegrees);
        return std::all_of(lin.begin(), lin.end(), [](double v) { return v >= -1e-9 && v <= 1.0 + 1e-9; });
    };
    double lo = 0.0;
    double hi = chroma;
    if (!inGamut(hi)) {
        for (int i = 0; i < 40; ++i) {
            const double mid = (lo + hi) / 2.0;
            (inGamut(mid) ? lo : hi) = mid;
        }
        hi = lo;
    }
    const auto lin = LchToLinear(l, hi, hueDegrees);
    return {Encode(std::clamp(lin[0], 0.0, 1.0)), Encode(std::clamp(lin[1], 0.0, 1.0)),
            Encode(std::clamp(lin[2], 0.0, 1.0))};
}

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

/// A piecewise linear ramp through equally spaced colour stops, entry 0 on the first, 255 on the last.
ColorPalette Ramp(std::initializer_list<Rgb> stopList) {
    const std::vector<Rgb> stops(stopList);
    ColorPalette p;
    const double segments = static_cast<double>(stops.size() - 1);
    for (int i = 0; i < PaletteSize; ++i) {
        const double t = i / 255.0 * segments;
        const auto k = std::min(static_cast<std::size_t>(t), stops.size() - 2);
        p[i] = ToColor(Mix(stops[k], stops[k + 1], t - static_cast<double>(k)));
    }
    return p;
}

/// Hue (degrees), saturation and value to RGB.
Rgb Hsv(double h, double s, double v) {
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
    const int sector = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

ColorPalette Greyscale() {
    ColorPalette p;
    for (int i = 0; i < PaletteSize; ++i)
        p[i] = MakeColorRef(i, i, i);
    return p;
}

ColorPalette InverseGrey() {
    ColorPalette p;
    for (int i = 0; i < PaletteSize; ++i)
        p[i] = MakeColorRef(255 - i, 255 - i, 255 - i);
    return p;
}

ColorPalette Classic() {
    return Ramp({FromBytes(0, 0, 120), FromBytes(0, 40, 255), FromBytes(0, 220, 255), FromBytes(250, 250, 40),
                 FromBytes(255, 60, 0), FromBytes(120, 0, 0)});
}

/// Neighbouring entries far apart on the colour wheel (golden-angle steps): every contour of a map shows.
ColorPalette Crazy() {
    ColorPalette p;
    for (int i = 0; i < PaletteSize; ++i)
        p[i] = ToColor(Hsv(i * 137.50776405, 0.9, i % 2 == 0 ? 1.0 : 0.7));
    return p;
}

/// Eight fast trips round the colour wheel, each darkening as it goes: narrow repeating stripes.
ColorPalette Crazy1() {
    ColorPalette p;
    for (int i = 0; i < PaletteSize; ++i) {
        const int within = i % 32;
        p[i] = ToColor(Hsv(within * (360.0 / 32.0), 1.0, 1.0 - 0.6 * within / 31.0));
    }
    return p;
}

/// A full, even-lightness trip round the hue circle whose ends meet, so the wrap of the maps' index
/// (values beyond the range start again at entry 1) shows no seam.
ColorPalette Vkpal1() {
    ColorPalette p;
    for (int i = 0; i < PaletteSize; ++i)
        p[i] = ToColor(PerceptualColour(0.72, 0.13, 20.0 + i * 360.0 / 256.0));
    return p;
}

/// A loop through colour stops returning to the first, spaced evenly in perceptual lightness and hue.
ColorPalette Loop(std::initializer_list<std::array<double, 3>> stopList) {
    const std::vector<std::array<double, 3>> stops(stopList); // lightness, chroma, hue
    ColorPalette p;
    const double n = static_cast<double>(stops.size());
    for (int i = 0; i < PaletteSize; ++i) {
        const double t = i / 256.0 * n;
        const auto k = static_cast<std::size_t>(t) % stops.size();
        const auto& a = stops[k];
        const auto& b = stops[(k + 1) % stops.size()];
        const double u = t - std::floor(t);
        double dh = b[2] - a[2];
        if (dh > 180.0) dh -= 360.0;
        if (dh < -180.0) dh += 360.0;
        p[i] = ToColor(PerceptualColour(a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u, a[2] + dh * u));
    }
    return p;
}

ColorPalette Glc2() {
    return Loop({{0.45, 0.16, 260.0}, {0.82, 0.15, 60.0}});
}
ColorPalette Glc3() {
    return Loop({{0.60, 0.20, 25.0}, {0.75, 0.18, 145.0}, {0.50, 0.20, 265.0}});
}

ColorPalette Jungle() {
    return Ramp({FromBytes(8, 28, 10), FromBytes(20, 80, 30), FromBytes(60, 130, 35), FromBytes(125, 140, 40),
                 FromBytes(105, 75, 30), FromBytes(200, 205, 110)});
}

/// The sixteen plain display colours, sixteen entries each: flat, clearly separated bands.
ColorPalette Normal() {
    static constexpr std::array<ColorRef, 16> Plain{
        MakeColorRef(0, 0, 0),      MakeColorRef(128, 0, 0),     MakeColorRef(0, 128, 0),
        MakeColorRef(128, 128, 0),  MakeColorRef(0, 0, 128),     MakeColorRef(128, 0, 128),
        MakeColorRef(0, 128, 128),  MakeColorRef(192, 192, 192), MakeColorRef(128, 128, 128),
        MakeColorRef(255, 0, 0),    MakeColorRef(0, 255, 0),     MakeColorRef(255, 255, 0),
        MakeColorRef(0, 0, 255),    MakeColorRef(255, 0, 255),   MakeColorRef(0, 255, 255),
        MakeColorRef(255, 255, 255)};
    ColorPalette p;
    for (int i = 0; i < PaletteSize; ++i)
        p[i] = Plain[static_cast<std::size_t>(i / 16)];
    return p;
}

ColorPalette Ocean() {
    return Ramp({FromBytes(2, 8, 38), FromBytes(8, 45, 115), FromBytes(15, 105, 170), FromBytes(50, 175, 200),
                 FromBytes(160, 228, 222), FromBytes(240, 250, 246)});
}

ColorPalette Rainbow() {
    ColorPalette p;
    for (int i = 0; i < PaletteSize; ++i)
        p[i] = ToColor(Hsv(i * 270.0 / 255.0, 1.0, 1.0));
    return p;
}

ColorPalette Redblue() {
    return Ramp({FromBytes(165, 15, 35), FromBytes(225, 110, 90), FromBytes(245, 245, 245),
                 FromBytes(100, 150, 215), FromBytes(25, 50, 150)});
}

constexpr std::array Palettes{
    DistributionPalette{"Classic.pal", "dark blue, blue, cyan, yellow, red, dark red", Classic},
    DistributionPalette{"Crazy.pal", "every entry a far jump round the colour wheel", Crazy},
    DistributionPalette{"Crazy1.pal", "eight fast darkening trips round the colour wheel", Crazy1},
    DistributionPalette{"Vkpal1.pal", "even-lightness hue circle whose ends meet", Vkpal1},
    DistributionPalette{"Glc2.pal", "loop blue to orange and back", Glc2},
    DistributionPalette{"Glc3.pal", "loop red, green, blue and back", Glc3},
    DistributionPalette{"Greyscal.pal", "black to white", Greyscale},
    DistributionPalette{"Invgray.pal", "white to black", InverseGrey},
    DistributionPalette{"Jungle.pal", "dark greens, olive and browns to pale leaf", Jungle},
    DistributionPalette{"Normal.pal", "the sixteen plain display colours, sixteen entries each", Normal},
    DistributionPalette{"Ocean.pal", "deep navy through sea blue and cyan to foam", Ocean},
    DistributionPalette{"Rainbow.pal", "red, orange, yellow, green, blue, violet", Rainbow},
    DistributionPalette{"Redblue.pal", "red through white to blue", Redblue},
    DistributionPalette{"System.pal", "the default: blue-violet to pale yellow, evenly lighter",
                        MakeSystemPalette},
};

} // namespace

ColorPalette MakeSystemPalette() {
    ColorPalette p;
    for (int i = 0; i < PaletteSize; ++i) {
        const double t = i / 255.0;
        // Lightness rises evenly; the hue turns from blue-violet through teal and green to yellow; the
        // chroma is gentle at the dark end, where the screen has little room for it.
        p[i] = ToColor(PerceptualColour(0.26 + 0.68 * t, 0.10 + 0.06 * std::sin(Pi * t), 285.0 - 180.0 * t));
    }
    return p;
}

std::span<const DistributionPalette> DistributionPalettes() {
    return Palettes;
}

} // namespace velkora
