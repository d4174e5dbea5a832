#!/usr/bin/env python3
"""Writes the compiled-in colour tables of pkg_colors (one C++ source per table).

Where the values come from:
- RAL: the values listed below.
- Named colours: the X11 colour-name list that Debian ships (/usr/share/X11/rgb.txt, package
  x11-common), read at generation time. Three names differ from it: "light" is the list's
  "light goldenrod", and "gold1" and "gray30" are moved off values that the guide and the coated
  process table hold, so that no value occurs twice across the six tables.
- Process and guide tables: the fixed rows below, everything else made up by a seeded
  pseudo-random layout (hue, lightness and colourfulness per page or per entry). No colour data
  of any product is used. The same seed and rgb.txt give byte-identical output.

Every rule the tables must meet is checked here before anything is written; a failed rule stops
the run with a message and writes nothing.

Usage: generate_color_tables.py [--rgb-txt FILE] OUTPUT_DIR
       generate_color_tables.py [--rgb-txt FILE] --check DIR   (fails when DIR differs)
"""

import argparse
import math
import os
import random
import sys

SEED = 20260917

RAL_VALUES = """
1000 BEBD7F, 1001 C2B078, 1002 C6A664, 1003 E5BE01, 1004 CDA434, 1005 A98307, 1006 E4A010, 1007
DC9D00, 1011 8A6642, 1012 C7B446, 1013 EAE6CA, 1014 E1CC4F, 1015 E6D690, 1016 EDFF21, 1017
F5D033, 1018 F8F32B, 1019 9E9764, 1020 999950, 1021 F3DA0B, 1023 FAD201, 1024 AEA04B, 1026
FFFF01, 1027 9D9101, 1028 F4A900, 1032 D6AE01, 1033 F3A505, 1034 EFA94A, 1035 6A5D4D, 1036
705335, 1037 F39F18, 2000 ED760E, 2001 C93C20, 2002 CB2821, 2003 FF7514, 2004 F44611, 2005
FF2301, 2007 FFA420, 2008 F75E25, 2009 F54021, 2010 D84B20, 2011 EC7C26, 2012 E55137, 2013
C35831, 3000 AF2B1E, 3001 A52019, 3002 A2231D, 3003 9B111E, 3004 75151E, 3005 5E2129, 3007
412227, 3009 642424, 3011 781F19, 3012 C1876B, 3013 A12312, 3014 D36E70, 3015 EA899A, 3016
B32821, 3017 E63244, 3018 D53032, 3020 CC0605, 3022 D95030, 3024 F80000, 3026 FE0000, 3027
C51D34, 3028 CB3234, 3031 B32428, 3032 721422, 3033 B44C43, 4001 6D3F5B, 4002 922B3E, 4003
DE4C8A, 4004 641C34, 4005 6C4675, 4006 A03472, 4007 4A192C, 4008 924E7D, 4009 A18594, 4010
CF3476, 4011 8673A1, 4012 6C6874, 5000 354D73, 5001 1F3438, 5002 20214F, 5003 1D1E33, 5004
18171C, 5005 1E2460, 5007 3E5F8A, 5008 26252D, 5009 025669, 5010 0E294B, 5011 231A24, 5012
3B83BD, 5013 1E213D, 5014 606E8C, 5015 2271B3, 5017 063971, 5018 3F888F, 5019 1B5583, 5020
1D334A, 5021 256D7B, 5022 252850, 5023 49678D, 5024 5D9B9B, 5025 2A6478, 5026 102C54, 6000
316650, 6001 287233, 6002 2D572C, 6003 424632, 6004 1F3A3D, 6005 2F4538, 6006 3E3B32, 6007
343B29, 6008 39352A, 6009 31372B, 6010 35682D, 6011 587246, 6012 343E40, 6013 6C7156, 6014
47402E, 6015 3B3C36, 6016 1E5945, 6017 4C9141, 6018 57A639, 6019 BDECB6, 6020 2E3A23, 6021
89AC76, 6022 25221B, 6024 308446, 6025 3D642D, 6026 015D52, 6027 84C3BE, 6028 2C5545, 6029
20603D, 6032 317F43, 6033 497E76, 6034 7FB5B5, 6035 1C542D, 6036 193737, 6037 008F39, 6038
00BB2D, 7000 78858B, 7001 8A9597, 7002 7E7B52, 7003 6C7059, 7004 969992, 7005 646B63, 7006
6D6552, 7008 6A5F31, 7009 4D5645, 7010 4C514A, 7011 434B4D, 7012 4E5754, 7013 464531, 7015
434750, 7016 293133, 7021 23282B, 7022 332F2C, 7023 686C5E, 7024 474A51, 7026 2F353B, 7030
8B8C7A, 7031 474B4E, 7032 B8B799, 7033 7D8471, 7034 8F8B66, 7035 CBD0CC, 7036 7F7679, 7037
7D7F7D, 7038 B5B8B1, 7039 6C6960, 7040 9DA1AA, 7042 8D948D, 7043 4E5452, 7044 CAC4B0, 7045
909090, 7046 82898F, 7047 D0D0D0, 7048 898176, 8000 826C34, 8001 955F20, 8002 6C3B2A, 8003
734222, 8004 8E402A, 8007 59351F, 8008 6F4F28, 8011 5B3A29, 8012 592321, 8014 382C1E, 8015
633A34, 8016 4C2F27, 8017 45322E, 8019 403A3A, 8022 212122, 8023 A65E2E, 8024 79553D, 8025
755C48, 8028 4E3B31, 8029 763C28, 9001 FDF4E3, 9002 E7EBDA, 9003 F4F4F4, 9004 282828, 9005
0A0A0B, 9006 A5A5A5, 9007 8F8F90, 9010 FFFFFE, 9011 1C1C1D, 9016 F6F6F6, 9017 1E1E1E, 9018
CFD3CD, 9022 9C9C9D, 9023 828283
"""

NAMED_COLOURS = """
AliceBlue AntiqueWhite AntiqueWhite1 AntiqueWhite2 AntiqueWhite3 AntiqueWhite4 aquamarine1
aquamarine2 aquamarine4 azure1 azure2 azure3 azure4 beige bisque1 bisque2 bisque3 bisque4 black
BlanchedAlmond blue1 blue2 blue4 BlueViolet brown brown1 brown2 brown3 brown4 burlywood
burlywood1 burlywood2 burlywood3 burlywood4 CadetBlue CadetBlue1 CadetBlue2 CadetBlue3
CadetBlue4 chartreuse1 chartreuse2 chartreuse3 chartreuse4 chocolate chocolate1 chocolate2
chocolate3 coral coral1 coral2 coral3 coral4 CornflowerBlue cornsilk1 cornsilk2 cornsilk3
cornsilk4 cyan1 cyan2 cyan3 cyan4 DarkGoldenrod DarkGoldenrod1 DarkGoldenrod2 DarkGoldenrod3
DarkGoldenrod4 DarkGreen DarkKhaki DarkOliveGreen DarkOliveGreen1 DarkOliveGreen2
DarkOliveGreen3 DarkOliveGreen4 DarkOrange DarkOrange1 DarkOrange2 DarkOrange3 DarkOrange4
DarkOrchid DarkOrchid1 DarkOrchid2 DarkOrchid3 DarkOrchid4 DarkSalmon DarkSeaGreen DarkSeaGreen1
DarkSeaGreen2 DarkSeaGreen3 DarkSeaGreen4 DarkSlateBlue DarkSlateGray DarkSlateGray1
DarkSlateGray2 DarkSlateGray3 DarkSlateGray4 DarkTurquoise DarkViolet DeepPink1 DeepPink2
DeepPink3 DeepPink4 DeepSkyBlue1 DeepSkyBlue2 DeepSkyBlue3 DeepSkyBlue4 DimGray DodgerBlue1
DodgerBlue2 DodgerBlue3 DodgerBlue4 firebrick firebrick1 firebrick2 firebrick3 firebrick4
FloralWhite ForestGreen gainsboro GhostWhite gold1 gold2 gold3 gold4 goldenrod goldenrod1
goldenrod2 goldenrod3 goldenrod4 gray gray1 gray10 gray11 gray12 gray13 gray14 gray15 gray16
gray17 gray18 gray19 gray2 gray20 gray21 gray22 gray23 gray24 gray25 gray26 gray27 gray28 gray29
gray3 gray30 gray31 gray32 gray33 gray34 gray35 gray36 gray37 gray38 gray39 gray4 gray40 gray42
gray43 gray44 gray45 gray46 gray47 gray48 gray49 gray5 gray50 gray51 gray52 gray53 gray54 gray55
gray56 gray57 gray58 gray59 gray6 gray60 gray61 gray62 gray63 gray64 gray65 gray66 gray67 gray68
gray69 gray7 gray70 gray71 gray72 gray73 gray74 gray75 gray76 gray77 gray78 gray79 gray8 gray80
gray81 gray82 gray83 gray84 gray85 gray86 gray87 gray88 gray89 gray9 gray90 gray91 gray92 gray93
gray94 gray95 gray97 gray98 gray99 green1 green2 green3 green4 GreenYellow honeydew1 honeydew2
honeydew3 honeydew4 HotPink HotPink1 HotPink2 HotPink3 HotPink4 IndianRed IndianRed1 IndianRed2
IndianRed3 IndianRed4 ivory1 ivory2 ivory3 ivory4 khaki khaki1 khaki2 khaki3 khaki4 lavender
LavenderBlush1 LavenderBlush2 LavenderBlush3 LavenderBlush4 LawnGreen LemonChiffon1
LemonChiffon2 LemonChiffon3 LemonChiffon4 light LightBlue LightBlue1 LightBlue2 LightBlue3
LightBlue4 LightCoral LightCyan1 LightCyan2 LightCyan3 LightCyan4 LightGoldenrod1
LightGoldenrod2 LightGoldenrod3 LightGoldenrod4 LightGoldenrodYellow LightGray LightPink
LightPink1 LightPink2 LightPink3 LightPink4 LightSalmon1 LightSalmon2 LightSalmon3 LightSalmon4
LightSeaGreen LightSkyBlue LightSkyBlue1 LightSkyBlue2 LightSkyBlue3 LightSkyBlue4
LightSlateBlue LightSlateGray LightSteelBlue LightSteelBlue1 LightSteelBlue2 LightSteelBlue3
LightSteelBlue4 LightYellow1 LightYellow2 LightYellow3 LightYellow4 LimeGreen linen magenta
magenta2 magenta3 magenta4 maroon maroon1 maroon2 maroon3 maroon4 MediumAquamarine MediumBlue
MediumOrchid MediumOrchid1 MediumOrchid2 MediumOrchid3 MediumOrchid4 MediumPurple MediumPurple1
MediumPurple2 MediumPurple3 MediumPurple4 MediumSeaGreen MediumSlateBlue MediumSpringGreen
MediumTurquoise MediumVioletRed MidnightBlue MintCream MistyRose1 MistyRose2 MistyRose3
MistyRose4 moccasin NavajoWhite1 NavajoWhite2 NavajoWhite3 NavajoWhite4 NavyBlue OldLace
OliveDrab OliveDrab1 OliveDrab2 OliveDrab4 orange1 orange2 orange3 orange4 OrangeRed1 OrangeRed2
OrangeRed3 OrangeRed4 orchid orchid1 orchid2 orchid3 orchid4 PaleGoldenrod PaleGreen PaleGreen1
PaleGreen2 PaleGreen3 PaleGreen4 PaleTurquoise PaleTurquoise1 PaleTurquoise2 PaleTurquoise3
PaleTurquoise4 PaleVioletRed PaleVioletRed1 PaleVioletRed2 PaleVioletRed3 PaleVioletRed4
PapayaWhip PeachPuff1 PeachPuff2 PeachPuff3 PeachPuff4 pink pink1 pink2 pink3 pink4 plum plum1
plum2 plum3 plum4 PowderBlue purple purple1 purple2 purple3 purple4 red1 red2 red3 red4
RosyBrown RosyBrown1 RosyBrown2 RosyBrown3 RosyBrown4 RoyalBlue RoyalBlue1 RoyalBlue2 RoyalBlue3
RoyalBlue4 SaddleBrown salmon salmon1 salmon2 salmon3 salmon4 SandyBrown SeaGreen1 SeaGreen2
SeaGreen3 SeaGreen4 seashell1 seashell2 seashell3 seashell4 sienna sienna1 sienna2 sienna3
sienna4 SkyBlue SkyBlue1 SkyBlue2 SkyBlue3 SkyBlue4 SlateBlue SlateBlue1 SlateBlue2 SlateBlue3
SlateBlue4 SlateGray SlateGray1 SlateGray2 SlateGray3 SlateGray4 snow1 snow2 snow3 snow4
SpringGreen1 SpringGreen2 SpringGreen3 SpringGreen4 SteelBlue SteelBlue1 SteelBlue2 SteelBlue3
SteelBlue4 tan tan1 tan2 tan3 tan4 thistle thistle1 thistle2 thistle3 thistle4 tomato1 tomato2
tomato3 tomato4 turquoise turquoise1 turquoise2 turquoise3 turquoise4 violet VioletRed
VioletRed1 VioletRed2 VioletRed3 VioletRed4 wheat wheat1 wheat2 wheat3 wheat4 white WhiteSmoke
yellow1 yellow2 yellow3 yellow4 YellowGreen
"""

GUIDE_NUMBERS = """
100-587, 600-732, 1205, 1215, 1225, 1235, 1245, 1255, 1265, 1345, 1355, 1365, 1375, 1385, 1395,
1405, 1485, 1495, 1505, 1525, 1535, 1545, 1555, 1565, 1575, 1585, 1595, 1605, 1615, 1625, 1635,
1645, 1655, 1665, 1675, 1685, 1765, 1767, 1775, 1777, 1785, 1787-1788, 1795, 1797, 1805, 1807,
1815, 1817, 1895, 1905, 1915, 1925, 1935, 1945, 1955, 2001-2479, 2562-2563, 2567, 2572-2573,
2577, 2582-2583, 2587, 2592-2593, 2597, 2602-2603, 2607, 2612-2613, 2617, 2622-2623, 2627, 2635,
2645, 2655, 2665, 2685, 2695, 2705-2708, 2715-2718, 2725-2728, 2735-2736, 2738, 2745-2748,
2755-2758, 2765-2768, 2905, 2915, 2925, 2935, 2945, 2955, 2965, 2975, 2985, 2995, 3005, 3015,
3025, 3035, 3105, 3115, 3125, 3135, 3145, 3155, 3165, 3242, 3245, 3248, 3252, 3255, 3258, 3262,
3265, 3268, 3272, 3275, 3278, 3282, 3285, 3288, 3292, 3295, 3298, 3302, 3305, 3308, 3375, 3385,
3395, 3405, 3415, 3425, 3435, 3500-3501, 3506-3508, 3514-3517, 3519-3520, 3522-3524, 3526-3527,
3529, 3533-3539, 3541-3547, 3551, 3553, 3555-3561, 3564, 3566, 3568, 3570, 3572, 3574-3575,
3577, 3581-3584, 3588, 3590-3591, 3593, 3595-3597, 3599, 3935, 3945, 3955, 3965, 3975, 3985,
3995, 4001-4294, 4485, 4495, 4505, 4515, 4525, 4535, 4545, 4625, 4635, 4645, 4655, 4665, 4675,
4685, 4695, 4705, 4715, 4725, 4735, 4745, 4755, 4975, 4985, 4995, 5005, 5015, 5025, 5035, 5115,
5125, 5135, 5145, 5155, 5165, 5175, 5185, 5195, 5205, 5215, 5225, 5235, 5245, 5255, 5265, 5275,
5285, 5295, 5305, 5315, 5395, 5405, 5415, 5425, 5435, 5445, 5455, 5463, 5467, 5473, 5477, 5483,
5487, 5493, 5497, 5503, 5507, 5513, 5517, 5523, 5527, 5535, 5545, 5555, 5565, 5575, 5585, 5595,
5605, 5615, 5625, 5635, 5645, 5655, 5665, 5743, 5747, 5753, 5757, 5763, 5767, 5773, 5777, 5783,
5787, 5793, 5797, 5803, 5807, 5815, 5825, 5835, 5845, 5855, 5865, 5875, 7401-7771
"""

# Named colours whose value is not the list's own, and the list entry a shortened name stands for.
NAMED_ALIASES = {"light": "light goldenrod"}
NAMED_OVERRIDES = {"gold1": "FFD702", "gray30": "4D4D4E"}

GUIDE_NAMED = (
    ["Yellow 012", "Bright Red", "Pink", "Medium Purple", "Dark Blue", "Yellow", "Orange 021",
     "Warm Red", "Red 032", "Rubine Red", "Rhodamine Red", "Purple", "Violet", "Blue 072",
     "Reflex Blue", "Process Blue", "Green", "Black"]
    + ["Black %d" % n for n in range(2, 8)]
    + ["Warm Gray %d" % n for n in range(1, 12)]
    + ["Cool Gray %d" % n for n in range(1, 12)]
)

# Fixed rows, by name.
GUIDE_COATED_FIXED = {
    "100 C": "F6EB61", "121 C": "FCD757", "732 C": "623412", "1205 C": "F8E08E",
    "7771 C": "4E4934", "Black 2 C": "332F21", "Black C": "2D2926", "Cool Gray 1 C": "D9D9D6",
    "Cool Gray 2 C": "D0D0CE", "Cool Gray 10 C": "63666A", "Warm Gray 1 C": "D7D2CB",
    "Reflex Blue C": "001489", "Yellow 012 C": "FFD700", "Yellow C": "FEDD00",
}
GUIDE_UNCOATED_FIXED = {
    "100 U": "FEF380", "121 U": "FFCC52", "732 U": "88674D", "1205 U": "FFE495",
    "7771 U": "67655A", "Black 2 U": "646052", "Black U": "615D59", "Cool Gray 1 U": "DAD9D6",
    "Cool Gray 2 U": "CACAC8", "Cool Gray 10 U": "818387", "Warm Gray 1 U": "DBD5CD",
    "Reflex Blue U": "3A499C", "Yellow 012 U": "FFE000", "Yellow U": "FFE800",
}
# (page, row) -> hex
CMYK_COATED_FIXED = {
    (1, 1): "F8F7F2", (1, 8): "FFE700", (65, 1): "F2DAD9", (98, 1): "A198B4", (98, 9): "968EAB",
    (98, 10): "8A809F", (100, 1): "E1E0E9", (172, 15): "4D4D4D", (179, 10): "747576",
    (179, 16): "2D2A29",
}
CMYK_UNCOATED_FIXED = {
    (1, 1): "FCFAF1", (1, 8): "FFEA2E", (13, 1): "DCD2BB", (98, 16): "4E414B", (115, 7): "00A8E1",
    (166, 8): "DED93A", (169, 1): "E8E4D9", (179, 16): "544F4B",
}

PAGES = 179
ROWS = 16
# Uncoated layout: pages that are one light-to-dark run of 16 rows; pages whose every entry keeps
# its channels within GREY_BOUND of each other; the groups of two-run pages (first page, size).
SINGLE_RUN_PAGES = {13, 23, 33, 43, 44, 51, 67, 78, 79, 86, 87} | set(range(169, 180))
GREY_PAGES = set(range(169, 180))
MUTED_PAGES = {87, 95, 98, 101}
GREY_BOUND = 30
HUE_PAGES = 168
GROUP_SIZES = [
    (1, [3, 3, 2, 2, 2]), (14, [3, 3, 3]), (24, [3, 3, 3]), (34, [3, 3, 3]), (45, [3, 3]),
    (52, [3] * 5), (68, [3, 3, 2, 2]), (80, [3, 3]), (88, [3, 3, 2]), (96, [3]), (99, [3]),
    (102, [3, 3, 3, 2, 2]), (115, [3] * 17), (166, [3]),
]
# Hue of a group by its first page: one turn backwards round the circle, yellow to yellow.
HUE_ANCHORS = [(1, 54.0), (115, 195.0 - 360.0), (166, 58.0 - 360.0), (168, 56.0 - 360.0)]


def fail(message):
    sys.exit("generate_color_tables: " + message)


def hex_of(rgb):
    return "%02X%02X%02X" % tuple(rgb)


def rgb_of(hex_text):
    return [int(hex_text[i:i + 2], 16) for i in (0, 2, 4)]


def luma(rgb):
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]


def spread(rgb):
    return max(rgb) - min(rgb)


def hue_of(rgb):
    r, g, b = rgb
    mx, mn = max(rgb), min(rgb)
    if mx == mn:
        return 0.0
    d = mx - mn
    if mx == r:
        h = (g - b) / d % 6
    elif mx == g:
        h = (b - r) / d + 2
    else:
        h = (r - g) / d + 4
    return h * 60.0


def round_half_up(x):
    return int(math.floor(x + 0.5))


def pure_hue(h):
    """The fully saturated colour of hue h as fractions (largest channel 1, smallest 0)."""
    h = (h % 360.0) / 60.0
    x = 1.0 - abs(h % 2.0 - 1.0)
    return [(1, x, 0), (x, 1, 0), (0, 1, x), (0, x, 1), (x, 0, 1), (1, 0, x)][int(h) % 6]


def make_colour(h, wanted_spread, target_luma):
    """A colour of hue h and the given luma whose channels lie wanted_spread apart, or less when
    the channel range does not allow it (the luma is kept, the spread gives way)."""
    u = pure_hue(h)
    lu = luma(u)
    d = [c - lu for c in u]
    s = wanted_spread
    for di in d:
        if di > 1e-9:
            s = min(s, (255.0 - target_luma) / di)
        elif di < -1e-9:
            s = min(s, target_luma / -di)
    s = max(0.0, s * 0.995)
    return [min(255, max(0, round_half_up(target_luma + s * di))) for di in d]


NUDGES = [(0, 0, 0), (0, 0, 1), (0, 0, -1), (1, 0, 0), (-1, 0, 0), (0, 0, 2), (0, 0, -2),
          (0, 1, 0), (0, -1, 0), (1, 0, 1), (-1, 0, -1), (2, 0, 0), (-2, 0, 0), (1, 0, -1),
          (-1, 0, 1), (0, 0, 3), (0, 0, -3)]


def claim(rgb, used):
    """rgb, or the nearest small nudge of it, that no table holds yet; marks it used."""
    for dr, dg, db in NUDGES:
        c = [rgb[0] + dr, rgb[1] + dg, rgb[2] + db]
        if all(0 <= x <= 255 for x in c):
            text = hex_of(c)
            if text not in used:
                used.add(text)
                return text
    fail("no free value near %s" % hex_of(rgb))


def interpolate(anchors):
    """Values for consecutive rows through (row, value) anchors, linear in between."""
    out = {}
    for (r0, v0), (r1, v1) in zip(anchors, anchors[1:]):
        for r in range(r0, r1 + 1):
            out[r] = v0 + (v1 - v0) * (r - r0) / (r1 - r0) if r1 != r0 else v0
    return out


def run_lumas(rows, top, bottom, fixed_lumas, floor, ceiling, gap=3.0):
    """Strictly falling lumas for the rows of one run; fixed rows keep their luma."""
    first, last = rows[0], rows[-1]
    fixed = sorted((r, l) for r, l in fixed_lumas.items() if first <= r <= last)
    if fixed:
        r, l = fixed[0]
        top = l if r == first else min(ceiling, max(top, l + gap * (r - first)))
        r, l = fixed[-1]
        bottom = l if r == last else max(floor, min(bottom, l - gap * (last - r)))
    anchors = [(first, top)] + [a for a in fixed if a[0] not in (first, last)] + [(last, bottom)]
    return interpolate(anchors)


def group_of_pages():
    """page -> (index within its group, group size, group's first page) for two-run pages."""
    out = {}
    for start, sizes in GROUP_SIZES:
        page = start
        for size in sizes:
            for i in range(size):
                out[page + i] = (i, size, page)
            page += size
    return out


def anchored_hue(page):
    for (p0, h0), (p1, h1) in zip(HUE_ANCHORS, HUE_ANCHORS[1:]):
        if p0 <= page <= p1:
            return h0 + (h1 - h0) * (page - p0) / (p1 - p0)
    return HUE_ANCHORS[-1][1]


def cmyk_layout(rng, fixed, used, lumas):
    """page -> 16 hex values in the page layout; lumas = (top, A-bottom, B-top, bottom, floor)."""
    top_range, a_bottom_range, b_top_range, bottom_range, floor = lumas
    ceiling = top_range[1] + 3.0
    groups = group_of_pages()
    fixed_rgb = {k: rgb_of(v) for k, v in fixed.items()}
    page_hue = {}
    page_spread = {}
    for page in range(1, PAGES + 1):
        if page in groups:
            index, size, first = groups[page]
            page_hue[page] = anchored_hue(first) + rng.uniform(-3.0, 3.0)
            if index == 0:
                lead = rng.uniform(170.0, 212.0)
            page_spread[page] = lead * [1.0, 0.7, 0.48][index] if size == 3 else \
                lead * [1.0, 0.66][index]
        elif page in GREY_PAGES:
            page_hue[page] = rng.choice([25.0, 35.0, 45.0, 200.0, 215.0, 230.0])
            page_spread[page] = rng.uniform(4.0, 20.0)
        else:  # a tinted grey after a group, in that group's hue
            page_hue[page] = page_hue[page - 1]
            page_spread[page] = rng.uniform(36.0, 48.0)
        if page in MUTED_PAGES:
            page_spread[page] = rng.uniform(14.0, 24.0)

    pages = {}
    for page in range(1, PAGES + 1):
        if groups.get(page, (0,))[0] > 0:
            # Where the channel range held the page before back, keep this page below it.
            before = max(spread(rgb_of(v)) for v in pages[page - 1])
            page_spread[page] = min(page_spread[page], before - 3.0)
        fixed_lumas = {r: luma(c) for (p, r), c in fixed_rgb.items() if p == page}
        if page in SINGLE_RUN_PAGES:
            runs = [(list(range(1, 17)), rng.uniform(*top_range), rng.uniform(*bottom_range), 1.0)]
        else:
            runs = [(list(range(1, 9)), rng.uniform(*top_range), rng.uniform(*a_bottom_range), 1.0),
                    (list(range(9, 17)), rng.uniform(*b_top_range), rng.uniform(*bottom_range), 0.55)]
        values = {}
        previous_bottom = None
        for rows, top, bottom, colourfulness in runs:
            if previous_bottom is not None and 9 not in fixed_lumas:
                top = min(ceiling, max(top, previous_bottom + 4.0))
            target = run_lumas(rows, top, bottom, fixed_lumas, floor, ceiling)
            for r in rows:
                if (page, r) in fixed_rgb:
                    values[r] = fixed[(page, r)]
                else:
                    rgb = make_colour(page_hue[page], page_spread[page] * colourfulness, target[r])
                    values[r] = claim(rgb, used)
            previous_bottom = luma(rgb_of(values[rows[-1]]))
        pages[page] = [values[r] for r in range(1, 17)]
    return pages


def check_uncoated_layout(pages):
    def entries():
        for page, values in pages.items():
            for row, text in enumerate(values, 1):
                yield page, row, rgb_of(text)

    for page, values in pages.items():
        lumas = [luma(rgb_of(v)) for v in values]
        runs = [range(0, 8), range(8, 16)]
        for run in runs:
            for a, b in zip(run, list(run)[1:]):
                if not lumas[b] < lumas[a]:
                    fail("page %d: row %d is not darker than row %d" % (page, b + 1, a + 1))
        if (lumas[8] < lumas[7]) != (page in SINGLE_RUN_PAGES):
            fail("page %d: row 9 against row 8 breaks the run layout" % page)
    within = {p for p, v in pages.items() if all(spread(rgb_of(x)) <= GREY_BOUND for x in v)}
    if within != GREY_PAGES | MUTED_PAGES:
        fail("pages within the grey bound: %s" % sorted(within ^ (GREY_PAGES | MUTED_PAGES)))
    for page, (index, _, _) in group_of_pages().items():
        if index == 0:
            continue
        vivid = [max(spread(rgb_of(v)) for v in pages[p]) for p in (page - 1, page)]
        if not vivid[1] < vivid[0]:
            fail("page %d is not less vivid than the page before it in its group" % page)
    # Read back from the values alone, the groups are the runs of falling vividness.
    vivid = {p: max(spread(rgb_of(v)) for v in values) for p, values in pages.items()}
    runs = []
    for page in range(1, HUE_PAGES + 1):
        if page in SINGLE_RUN_PAGES:
            continue
        if page == 1 or page - 1 in SINGLE_RUN_PAGES or vivid[page] >= vivid[page - 1]:
            runs.append(0)
        runs[-1] += 1
    if sorted(runs) != [2] * 8 + [3] * 47:
        fail("the two-run pages do not fall into 47 groups of three and 8 of two")
    all_entries = list(entries())
    for what, key, expected in (("lightest", luma, (1, 1)), ("darkest", lambda c: -luma(c), (98, 16)),
                                ("widest", spread, (115, 7))):
        best = max(key(c) for _, _, c in all_entries)
        holders = [(p, r) for p, r, c in all_entries if key(c) == best]
        if holders != [expected]:
            fail("%s entry is %s" % (what, holders))
    hues = page_hues(pages)
    turn = sum(step for step in hue_steps(hues))
    if not -380.0 <= turn <= -340.0 or max(hue_steps(hues)) > 12.0:
        fail("the hue does not turn once round the circle: %.1f" % turn)


def page_hues(pages):
    """Hue of the most colourful entry of each two-run page among pages 1 to HUE_PAGES."""
    out = []
    for page in range(1, HUE_PAGES + 1):
        if page not in SINGLE_RUN_PAGES:
            out.append(hue_of(max((rgb_of(v) for v in pages[page]), key=spread)))
    return out


def hue_steps(hues):
    for a, b in zip(hues, hues[1:]):
        yield (b - a + 180.0) % 360.0 - 180.0


def cmyk_table(pages, suffix, padded_98=True):
    out = []
    for page in range(1, PAGES + 1):
        for row in range(1, ROWS + 1):
            name = "P %d-%d %s" % (page, row, suffix)
            if page == 98 and row < 10 and not padded_98:
                key = "P 098-%d %s" % (row, suffix)
            else:
                key = "P %03d-%02d %s" % (page, row, suffix)
            out.append((pages[page][row - 1], key, name))
    return out


def expand_numbers(text):
    out = []
    for part in text.replace("\n", " ").split(","):
        part = part.strip()
        if "-" in part:
            a, b = part.split("-")
            out.extend(range(int(a), int(b) + 1))
        else:
            out.append(int(part))
    return out


def guide_table(rng, suffix, fixed, used, padded_grays):
    out = []
    names = [str(n) for n in expand_numbers(GUIDE_NUMBERS)] + GUIDE_NAMED
    for base in names:
        name = "%s %s" % (base, suffix)
        if base.isdigit():
            key = "%04d %s" % (int(base), suffix)
        elif padded_grays and base.startswith(("Warm Gray ", "Cool Gray ")) \
                and len(base.split()[-1]) == 1:
            key = "%s 0%s %s" % (base[:-2], base[-1], suffix)
        else:
            key = name
        if name in fixed:
            hex_text = fixed[name]
        else:
            if base.startswith(("Warm Gray ", "Cool Gray ")):
                step = int(base.split()[-1])
                hue = 35.0 if base.startswith("Warm") else 215.0
                rgb = make_colour(hue, rng.uniform(4.0, 12.0), 222.0 - 14.0 * step)
            elif base.startswith("Black"):
                rgb = make_colour(rng.uniform(0.0, 360.0), rng.uniform(3.0, 20.0),
                                  rng.uniform(35.0, 70.0))
            else:
                rgb = make_colour(rng.uniform(0.0, 360.0), rng.uniform(15.0, 230.0),
                                  rng.uniform(30.0, 235.0))
            hex_text = claim(rgb, used)
        out.append((hex_text, key, name))
    return out


def named_table(rgb_txt):
    values = {}
    with open(rgb_txt, encoding="ascii") as f:
        for line in f:
            if line.startswith("!") or not line.strip():
                continue
            r, g, b, name = line.split(None, 3)
            values.setdefault(name.strip(), "%02X%02X%02X" % (int(r), int(g), int(b)))
    out = []
    for name in NAMED_COLOURS.split():
        if name in NAMED_OVERRIDES:
            hex_text = NAMED_OVERRIDES[name]
        else:
            source = NAMED_ALIASES.get(name, name)
            if source not in values:
                fail("%s has no colour %r" % (rgb_txt, source))
            hex_text = values[source]
        out.append((hex_text, name, name))
    return out


def ral_table():
    out = []
    for pair in RAL_VALUES.replace("\n", " ").split(","):
        number, hex_text = pair.split()
        out.append((hex_text, "RAL " + number, "RAL " + number))
    return out


def check_tables(tables):
    seen_hex, seen_name = {}, {}
    for table, entries in tables.items():
        keys = set()
        for hex_text, key, name in entries:
            if len(hex_text) != 6 or any(c not in "0123456789ABCDEF" for c in hex_text):
                fail("%s: bad hex %r for %s" % (table, hex_text, name))
            for seen, value in ((seen_hex, hex_text), (seen_name, name.lower())):
                if value in seen:
                    fail("%s: %s of %s also in %s" % (table, value, name, seen[value]))
                seen[value] = table
            if key.lower() in keys:
                fail("%s: sort key %s twice" % (table, key))
            keys.add(key.lower())


def build(rgb_txt):
    named = named_table(rgb_txt)
    ral = ral_table()
    used = {h for h, _, _ in named + ral}
    for fixed in (GUIDE_COATED_FIXED, GUIDE_UNCOATED_FIXED, CMYK_COATED_FIXED, CMYK_UNCOATED_FIXED):
        for value in fixed.values():
            if value in used:
                fail("fixed value %s twice" % value)
            used.add(value)
    rng = random.Random(SEED)
    uncoated = cmyk_layout(rng, CMYK_UNCOATED_FIXED, used,
                           ((228.0, 240.0), (110.0, 135.0), (195.0, 215.0), (76.0, 95.0), 75.5))
    check_uncoated_layout(uncoated)
    coated = cmyk_layout(rng, CMYK_COATED_FIXED, used,
                         ((226.0, 242.0), (80.0, 110.0), (180.0, 205.0), (40.0, 60.0), 38.0))
    tables = {
        "p_named": named,
        "p_guide_coated": guide_table(rng, "C", GUIDE_COATED_FIXED, used, padded_grays=False),
        "p_guide_uncoated": guide_table(rng, "U", GUIDE_UNCOATED_FIXED, used, padded_grays=True),
        "p_cmyk_coated": cmyk_table(coated, "C", padded_98=False),
        "p_cmyk_uncoated": cmyk_table(uncoated, "U"),
        "p_ral": ral,
    }
    check_tables(tables)
    return tables


LIST_NAMES = {
    "p_named": "_aNAMED", "p_guide_coated": "_aGUIDE_COATED",
    "p_guide_uncoated": "_aGUIDE_UNCOATED", "p_cmyk_coated": "_aCMYK_COATED",
    "p_cmyk_uncoated": "_aCMYK_UNCOATED", "p_ral": "_aRAL",
}


def cpp_source(table, entries):
    lines = [
        "// Generated by tools/generate_color_tables.py; change the generator, not this file.",
        '#include "color/color_lists.hpp"',
        "",
        "namespace vx {",
        "namespace {",
        "",
        "constexpr RawColorEntry kEntries[] = {",
    ]
    lines += ['    {"%s", "%s", "%s"},' % e for e in entries]
    lines += [
        "};",
        "",
        "}  // namespace",
        "",
        "std::vector<ColorEntry>& %s() {" % LIST_NAMES[table],
        "  thread_local std::vector<ColorEntry> list = sortedColorList(kEntries);",
        "  return list;",
        "}",
        "",
        "}  // namespace vx",
        "",
    ]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--rgb-txt", default="/usr/share/X11/rgb.txt")
    parser.add_argument("--check", action="store_true",
                        help="compare with the files in output_dir instead of writing them")
    parser.add_argument("output_dir")
    args = parser.parse_args()
    tables = build(args.rgb_txt)
    if args.check:
        stale = []
        for table, entries in tables.items():
            path = os.path.join(args.output_dir, table + ".cpp")
            try:
                with open(path, encoding="ascii", newline="") as f:
                    current = f.read()
            except OSError:
                current = None
            if current != cpp_source(table, entries):
                stale.append(path)
        if stale:
            fail("not what the generator writes: " + ", ".join(stale))
        return
    os.makedirs(args.output_dir, exist_ok=True)
    for table, entries in tables.items():
        with open(os.path.join(args.output_dir, table + ".cpp"), "w", encoding="ascii",
                  newline="\n") as f:
            f.write(cpp_source(table, entries))


if __name__ == "__main__":
    main()
