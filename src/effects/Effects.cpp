#include "effects/Effects.h"

#include "effects/PixelStyles.h"
#include "effects/RectangleStyles.h"

namespace vantro {

namespace {

// The table routines of the styles the control composes itself draw the same
// frames as the control, from the same copy lists and pixel passes.
template <int Style>
void RectangleRoutine(Bitmap& screen, const Bitmap& picture, const Rect& rect, int step, int progress)
{
    DrawRectangleStyle(Style, screen, picture, rect, step, progress);
}

template <int Style> void PixelRoutine(Bitmap& screen, const Bitmap& picture, const Rect&, int, int progress)
{
    DrawPixelStyle(Style, screen, picture, progress);
}

} // namespace

// Entries 33 and 34 repeat the names of 18 and 25: a name does not identify
// a style, its number does. The region styles (58..117, 123..127) and the
// styles 128..150 have no routine here yet.
const EffectTable Effects = {{{
    {"Expand from right", &RectangleRoutine<1>},                          // 1
    {"Expand from left", &RectangleRoutine<2>},                           // 2
    {"Slide in from right", &RectangleRoutine<3>},                        // 3
    {"Slide in from left", &RectangleRoutine<4>},                         // 4
    {"Reveal from left", &RectangleRoutine<5>},                           // 5
    {"Reveal from right", &RectangleRoutine<6>},                          // 6
    {"Expand in from right", &RectangleRoutine<7>},                       // 7
    {"Expand in from left", &RectangleRoutine<8>},                        // 8
    {"Expand in to middle", &RectangleRoutine<9>},                        // 9
    {"Expand out from middle", &RectangleRoutine<10>},                    // 10
    {"Reveal out from middle", &RectangleRoutine<11>},                    // 11
    {"Reveal in from sides", &RectangleRoutine<12>},                      // 12
    {"Expand in from sides", &RectangleRoutine<13>},                      // 13
    {"Unroll from left", &RectangleRoutine<14>},                          // 14
    {"Unroll from right", &RectangleRoutine<15>},                         // 15
    {"Build up from right", &RectangleRoutine<16>},                       // 16
    {"Build up from left", &RectangleRoutine<17>},                        // 17
    {"Expand from bottom", &RectangleRoutine<18>},                        // 18
    {"Expand from top", &RectangleRoutine<19>},                           // 19
    {"Slide in from bottom", &RectangleRoutine<20>},                      // 20
    {"Slide in from top", &RectangleRoutine<21>},                         // 21
    {"Reveal from top", &RectangleRoutine<22>},                           // 22
    {"Reveal from bottom", &RectangleRoutine<23>},                        // 23
    {"Expand in from bottom", &RectangleRoutine<24>},                     // 24
    {"Expand in from top", &RectangleRoutine<25>},                        // 25
    {"Expand in to middle (horiz)", &RectangleRoutine<26>},               // 26
    {"Expand out from middle (horiz)", &RectangleRoutine<27>},            // 27
    {"Reveal from middle (horiz)", &RectangleRoutine<28>},                // 28
    {"Slide in from top / bottom", &RectangleRoutine<29>},                // 29
    {"Expand in from top / bottom", &RectangleRoutine<30>},               // 30
    {"Unroll from top", &RectangleRoutine<31>},                           // 31
    {"Unroll from bottom", &RectangleRoutine<32>},                        // 32
    {"Expand from bottom", &RectangleRoutine<33>},                        // 33
    {"Expand in from top", &RectangleRoutine<34>},                        // 34
    {"Expand from bottom right", &RectangleRoutine<35>},                  // 35
    {"Expand from top right", &RectangleRoutine<36>},                     // 36
    {"Expand from top left", &RectangleRoutine<37>},                      // 37
    {"Expand from bottom left", &RectangleRoutine<38>},                   // 38
    {"Slide in from bottom right", &RectangleRoutine<39>},                // 39
    {"Slide in from top right", &RectangleRoutine<40>},                   // 40
    {"Slide in from top left", &RectangleRoutine<41>},                    // 41
    {"Slide in from bottom left", &RectangleRoutine<42>},                 // 42
    {"Reveal from top left", &RectangleRoutine<43>},                      // 43
    {"Reveal from bottom left", &RectangleRoutine<44>},                   // 44
    {"Reveal from bottom right", &RectangleRoutine<45>},                  // 45
    {"Reveal from top right", &RectangleRoutine<46>},                     // 46
    {"Appear and Contract to top left", &RectangleRoutine<47>},           // 47
    {"Appear and Contract to bottom left", &RectangleRoutine<48>},        // 48
    {"Appear and Contract to bottom right", &RectangleRoutine<49>},       // 49
    {"Appear and Contract to top right", &RectangleRoutine<50>},          // 50
    {"Appear and Contract to middle", &RectangleRoutine<51>},             // 51
    {"Expand out from centre", &RectangleRoutine<52>},                    // 52
    {"Reveal out from centre", &RectangleRoutine<53>},                    // 53
    {"Reveal in to centre", &RectangleRoutine<54>},                       // 54
    {"Quarters Reveal in to middle", &RectangleRoutine<55>},              // 55
    {"Quarters Expand to middle", &RectangleRoutine<56>},                 // 56
    {"Quarters Slide in to middle", &RectangleRoutine<57>},               // 57
    {"Curved Reveal from left", nullptr},                                 // 58
    {"Curved Reveal from right", nullptr},                                // 59
    {"Bars in from right", nullptr},                                      // 60
    {"Bars in from left", nullptr},                                       // 61
    {"Bars left then right", nullptr},                                    // 62
    {"Bars right then left", nullptr},                                    // 63
    {"Bars from both sides", nullptr},                                    // 64
    {"Uneven shred from right", nullptr},                                 // 65
    {"Uneven shred from left", nullptr},                                  // 66
    {"Uneven shred out from middle (horiz)", nullptr},                    // 67
    {"Uneven shred in to middle (horiz)", nullptr},                       // 68
    {"Curved Reveal from top", nullptr},                                  // 69
    {"Curved Reveal from bottom", nullptr},                               // 70
    {"Bars from bottom", nullptr},                                        // 71
    {"Bars from top", nullptr},                                           // 72
    {"Bars top then bottom", nullptr},                                    // 73
    {"Bars bottom then top", nullptr},                                    // 74
    {"Bars from top and bottom", nullptr},                                // 75
    {"Unven shred from bottom", nullptr},                                 // 76
    {"Uneven shred from top", nullptr},                                   // 77
    {"Uneven shred from horizon", nullptr},                               // 78
    {"Uneven shred in to horizon", nullptr},                              // 79
    {"Curved reveal from top left", nullptr},                             // 80
    {"Curved reveal from top right", nullptr},                            // 81
    {"Curved reveal from bottom left", nullptr},                          // 82
    {"Curved reveal from bottom right", nullptr},                         // 83
    {"Circular reveal from centre", nullptr},                             // 84
    {"Circular reveal to centre", nullptr},                               // 85
    {"Criss Cross reveal from bottom right", nullptr},                    // 86
    {"Criss Cross reveal from top right", nullptr},                       // 87
    {"Criss Cross reveal from bottom left", nullptr},                     // 88
    {"Criss Cross reveal from top left", nullptr},                        // 89
    {"Criss Cross reveal bounce from top left", nullptr},                 // 90
    {"Criss Cross reveal bounce from bottom left", nullptr},              // 91
    {"Criss Cross reveal bounce from top right", nullptr},                // 92
    {"Criss Cross reveal bounce from bottom right", nullptr},             // 93
    {"Criss Cross reveal from right top and bottom", nullptr},            // 94
    {"Criss Cross reveal from left top and bottom", nullptr},             // 95
    {"Criss Cross reveal from left right and bottom", nullptr},           // 96
    {"Criss Cross reveal from left right and top", nullptr},              // 97
    {"Criss Cross reveal from top left right and bottom", nullptr},       // 98
    {"Criss Cross reveal from bottom left top right", nullptr},           // 99
    {"Uneven shred from bottom and right", nullptr},                      // 100
    {"Uneven shred from top and right", nullptr},                         // 101
    {"Uneven shred from bottom and left", nullptr},                       // 102
    {"Uneven shred from top and left", nullptr},                          // 103
    {"Uneven shred from horiz and right", nullptr},                       // 104
    {"Uneven shred from horiz and left", nullptr},                        // 105
    {"Uneven shred from bottom and vert middle", nullptr},                // 106
    {"Uneven shred from top and vert middle", nullptr},                   // 107
    {"Uneven shred from centre", nullptr},                                // 108
    {"Uneven shred to centre", nullptr},                                  // 109
    {"Reveal diagonal from top left", nullptr},                           // 110
    {"Reveal diagonal from top right", nullptr},                          // 111
    {"Reveal diagonal from bottom left", nullptr},                        // 112
    {"Reveal diagonal from bottom right", nullptr},                       // 113
    {"Diagonal sweep from top left bottom right anticlockwise", nullptr}, // 114
    {"Diagonal sweep from top left bottom right clockwise", nullptr},     // 115
    {"Starburst clockwise from center", nullptr},                         // 116
    {"Triangular shred to top left", nullptr},                            // 117
    {"Fade", &PixelRoutine<118>},                                         // 118
    {"Pivot from top left", &PixelRoutine<119>},                          // 119
    {"Pivot from bottom left", &PixelRoutine<120>},                       // 120
    {"Pivot from top right", &PixelRoutine<121>},                         // 121
    {"Pivot from bottom right", &PixelRoutine<122>},                      // 122
    {"Speckle appear from right", nullptr},                               // 123
    {"Speckle appear from left", nullptr},                                // 124
    {"Speckle appear from bottom", nullptr},                              // 125
    {"Speckle appear from top", nullptr},                                 // 126
    {"Random squares appear", nullptr},                                   // 127
    {"Push right", nullptr},                                              // 128
    {"Push left", nullptr},                                               // 129
    {"Push and squeeze right", nullptr},                                  // 130
    {"Push and squeeze left", nullptr},                                   // 131
    {"Push down", nullptr},                                               // 132
    {"Push up", nullptr},                                                 // 133
    {"Push and sqeeze down", nullptr},                                    // 134
    {"Push and sqeeze up", nullptr},                                      // 135
    {"Blind vertically", nullptr},                                        // 136
    {"Blind horizontally", nullptr},                                      // 137
    {"Uneven blind from left", nullptr},                                  // 138
    {"Uneven blind from right", nullptr},                                 // 139
    {"Uneven blind from top", nullptr},                                   // 140
    {"Uneven blind from bottom", nullptr},                                // 141
    {"Rectangular shred", nullptr},                                       // 142
    {"Sweep clockwise", nullptr},                                         // 143
    {"Sweep anticlockwise", nullptr},                                     // 144
    {"Rectangles apear from left and disapear to right", nullptr},        // 145
    {"Rectangles apear from right and disapear to left", nullptr},        // 146
    {"Rectangles apear from up and disapear to bottom", nullptr},         // 147
    {"Rectangles apear from bottom and disapear to up", nullptr},         // 148
    {"Rotational rectangle", nullptr},                                    // 149
    {"Rotational star", nullptr},                                         // 150
}}};

} // namespace vantro
