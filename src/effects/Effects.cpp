/*
 * Maps each style number 1 to 150 to its name and a routine of the EffectRoutine type. Each
 * routine is an instance of one of four small templates that forwards to a family's drawing
 * function, with the style number fixed at compile time as the first argument. Styles 1 to 57 use
 * the rectangle family, 58 to 117 and 123 to 127 the region family, 118 to 122 the pixel family,
 * and 128 to 150 the table family. The entry for style n sits at position n − 1 of the array, so
 * entries must stay in numeric order. The triple braces initialise EffectTable, then its
 * std::array, then the array inside it. If fewer than 150 entries were listed, the trailing ones
 * would be value-initialised with an empty name and a null routine.
 */
#include "effects/Effects.h"

#include "effects/PixelStyles.h"
#include "effects/RectangleStyles.h"
#include "effects/RegionStyles.h"
#include "effects/TableStyles.h"

namespace vantro {

namespace {

// The table routines of the styles the control composes itself draw the same
// frames as the control, from the same copy lists and pixel passes.
template <int Style>
void RectangleRoutine(Bitmap& screen, const Bitmap& picture, const Rect& rect, int step, int progress)
{
    // Each Style value is a separate function, so one pointer in the table carries its style
    // without any stored state. Here rect, step and progress all reach the rectangle drawing
    // function.
    DrawRectangleStyle(Style, screen, picture, rect, step, progress);
}

// The rect and step parameters are unnamed because pixel styles draw from progress alone; sizes
// come from the bitmaps themselves.
template <int Style> void PixelRoutine(Bitmap& screen, const Bitmap& picture, const Rect&, int, int progress)
{
    // Both bitmaps are passed as given, with no rectangle, so the pixel pass covers the pictures
    // whole.
    DrawPixelStyle(Style, screen, picture, progress);
}

// Used for the curved, bar, shred, criss-cross, diagonal, circular, starburst, speckle and
// random-square styles, which is every region entry from 58 to 117 and from 123 to 127.
template <int Style>
void RegionRoutine(Bitmap& screen, const Bitmap& picture, const Rect& rect, int step, int progress)
{
    // The style number chooses the region shape, which is built from rect, step and progress
    // inside DrawRegionStyle.
    DrawRegionStyle(Style, screen, picture, rect, step, progress);
}

// Used for every entry from kFirstTableStyle (128) to 150: the push, squeeze, blind, shred, sweep,
// sliding-rectangle and rotational styles. The blind styles 136 to 141 fall in this range.
template <int Style>
void TableRoutine(Bitmap& screen, const Bitmap& picture, const Rect& rect, int step, int progress)
{
    // Takes the same arguments as the other families, so a style can move between families by
    // changing only its template in the table.
    DrawTableStyle(Style, screen, picture, rect, step, progress);
}

} // namespace

// Entries 33 and 34 repeat the names of 18 and 25: a name does not identify
// a style, its number does.
const EffectTable Effects = {{{
    {"Expand from right", &RectangleRoutine<1>},                                      // 1
    {"Expand from left", &RectangleRoutine<2>},                                       // 2
    {"Slide in from right", &RectangleRoutine<3>},                                    // 3
    {"Slide in from left", &RectangleRoutine<4>},                                     // 4
    {"Reveal from left", &RectangleRoutine<5>},                                       // 5
    {"Reveal from right", &RectangleRoutine<6>},                                      // 6
    {"Expand in from right", &RectangleRoutine<7>},                                   // 7
    {"Expand in from left", &RectangleRoutine<8>},                                    // 8
    {"Expand in to middle", &RectangleRoutine<9>},                                    // 9
    {"Expand out from middle", &RectangleRoutine<10>},                                // 10
    {"Reveal out from middle", &RectangleRoutine<11>},                                // 11
    {"Reveal in from sides", &RectangleRoutine<12>},                                  // 12
    {"Expand in from sides", &RectangleRoutine<13>},                                  // 13
    {"Unroll from left", &RectangleRoutine<14>},                                      // 14
    {"Unroll from right", &RectangleRoutine<15>},                                     // 15
    {"Build up from right", &RectangleRoutine<16>},                                   // 16
    {"Build up from left", &RectangleRoutine<17>},                                    // 17
    {"Expand from bottom", &RectangleRoutine<18>},                                    // 18
    {"Expand from top", &RectangleRoutine<19>},                                       // 19
    {"Slide in from bottom", &RectangleRoutine<20>},                                  // 20
    {"Slide in from top", &RectangleRoutine<21>},                                     // 21
    {"Reveal from top", &RectangleRoutine<22>},                                       // 22
    {"Reveal from bottom", &RectangleRoutine<23>},                                    // 23
    {"Expand in from bottom", &RectangleRoutine<24>},                                 // 24
    {"Expand in from top", &RectangleRoutine<25>},                                    // 25
    {"Expand in to middle (horiz)", &RectangleRoutine<26>},                           // 26
    {"Expand out from middle (horiz)", &RectangleRoutine<27>},                        // 27
    {"Reveal from middle (horiz)", &RectangleRoutine<28>},                            // 28
    {"Slide in from top / bottom", &RectangleRoutine<29>},                            // 29
    {"Expand in from top / bottom", &RectangleRoutine<30>},                           // 30
    {"Unroll from top", &RectangleRoutine<31>},                                       // 31
    {"Unroll from bottom", &RectangleRoutine<32>},                                    // 32
    {"Expand from bottom", &RectangleRoutine<33>},                                    // 33
    {"Expand in from top", &RectangleRoutine<34>},                                    // 34
    {"Expand from bottom right", &RectangleRoutine<35>},                              // 35
    {"Expand from top right", &RectangleRoutine<36>},                                 // 36
    {"Expand from top left", &RectangleRoutine<37>},                                  // 37
    {"Expand from bottom left", &RectangleRoutine<38>},                               // 38
    {"Slide in from bottom right", &RectangleRoutine<39>},                            // 39
    {"Slide in from top right", &RectangleRoutine<40>},                               // 40
    {"Slide in from top left", &RectangleRoutine<41>},                                // 41
    {"Slide in from bottom left", &RectangleRoutine<42>},                             // 42
    {"Reveal from top left", &RectangleRoutine<43>},                                  // 43
    {"Reveal from bottom left", &RectangleRoutine<44>},                               // 44
    {"Reveal from bottom right", &RectangleRoutine<45>},                              // 45
    {"Reveal from top right", &RectangleRoutine<46>},                                 // 46
    {"Appear and Contract to top left", &RectangleRoutine<47>},                       // 47
    {"Appear and Contract to bottom left", &RectangleRoutine<48>},                    // 48
    {"Appear and Contract to bottom right", &RectangleRoutine<49>},                   // 49
    {"Appear and Contract to top right", &RectangleRoutine<50>},                      // 50
    {"Appear and Contract to middle", &RectangleRoutine<51>},                         // 51
    {"Expand out from centre", &RectangleRoutine<52>},                                // 52
    {"Reveal out from centre", &RectangleRoutine<53>},                                // 53
    {"Reveal in to centre", &RectangleRoutine<54>},                                   // 54
    {"Quarters Reveal in to middle", &RectangleRoutine<55>},                          // 55
    {"Quarters Expand to middle", &RectangleRoutine<56>},                             // 56
    {"Quarters Slide in to middle", &RectangleRoutine<57>},                           // 57
    {"Curved Reveal from left", &RegionRoutine<58>},                                  // 58
    {"Curved Reveal from right", &RegionRoutine<59>},                                 // 59
    {"Bars in from right", &RegionRoutine<60>},                                       // 60
    {"Bars in from left", &RegionRoutine<61>},                                        // 61
    {"Bars left then right", &RegionRoutine<62>},                                     // 62
    {"Bars right then left", &RegionRoutine<63>},                                     // 63
    {"Bars from both sides", &RegionRoutine<64>},                                     // 64
    {"Uneven shred from right", &RegionRoutine<65>},                                  // 65
    {"Uneven shred from left", &RegionRoutine<66>},                                   // 66
    {"Uneven shred out from middle (horiz)", &RegionRoutine<67>},                     // 67
    {"Uneven shred in to middle (horiz)", &RegionRoutine<68>},                        // 68
    {"Curved Reveal from top", &RegionRoutine<69>},                                   // 69
    {"Curved Reveal from bottom", &RegionRoutine<70>},                                // 70
    {"Bars from bottom", &RegionRoutine<71>},                                         // 71
    {"Bars from top", &RegionRoutine<72>},                                            // 72
    {"Bars top then bottom", &RegionRoutine<73>},                                     // 73
    {"Bars bottom then top", &RegionRoutine<74>},                                     // 74
    {"Bars from top and bottom", &RegionRoutine<75>},                                 // 75
    {"Unven shred from bottom", &RegionRoutine<76>},                                  // 76
    {"Uneven shred from top", &RegionRoutine<77>},                                    // 77
    {"Uneven shred from horizon", &RegionRoutine<78>},                                // 78
    {"Uneven shred in to horizon", &RegionRoutine<79>},                               // 79
    {"Curved reveal from top left", &RegionRoutine<80>},                              // 80
    {"Curved reveal from top right", &RegionRoutine<81>},                             // 81
    {"Curved reveal from bottom left", &RegionRoutine<82>},                           // 82
    {"Curved reveal from bottom right", &RegionRoutine<83>},                          // 83
    {"Circular reveal from centre", &RegionRoutine<84>},                              // 84
    {"Circular reveal to centre", &RegionRoutine<85>},                                // 85
    {"Criss Cross reveal from bottom right", &RegionRoutine<86>},                     // 86
    {"Criss Cross reveal from top right", &RegionRoutine<87>},                        // 87
    {"Criss Cross reveal from bottom left", &RegionRoutine<88>},                      // 88
    {"Criss Cross reveal from top left", &RegionRoutine<89>},                         // 89
    {"Criss Cross reveal bounce from top left", &RegionRoutine<90>},                  // 90
    {"Criss Cross reveal bounce from bottom left", &RegionRoutine<91>},               // 91
    {"Criss Cross reveal bounce from top right", &RegionRoutine<92>},                 // 92
    {"Criss Cross reveal bounce from bottom right", &RegionRoutine<93>},              // 93
    {"Criss Cross reveal from right top and bottom", &RegionRoutine<94>},             // 94
    {"Criss Cross reveal from left top and bottom", &RegionRoutine<95>},              // 95
    {"Criss Cross reveal from left right and bottom", &RegionRoutine<96>},            // 96
    {"Criss Cross reveal from left right and top", &RegionRoutine<97>},               // 97
    {"Criss Cross reveal from top left right and bottom", &RegionRoutine<98>},        // 98
    {"Criss Cross reveal from bottom left top right", &RegionRoutine<99>},            // 99
    {"Uneven shred from bottom and right", &RegionRoutine<100>},                      // 100
    {"Uneven shred from top and right", &RegionRoutine<101>},                         // 101
    {"Uneven shred from bottom and left", &RegionRoutine<102>},                       // 102
    {"Uneven shred from top and left", &RegionRoutine<103>},                          // 103
    {"Uneven shred from horiz and right", &RegionRoutine<104>},                       // 104
    {"Uneven shred from horiz and left", &RegionRoutine<105>},                        // 105
    {"Uneven shred from bottom and vert middle", &RegionRoutine<106>},                // 106
    {"Uneven shred from top and vert middle", &RegionRoutine<107>},                   // 107
    {"Uneven shred from centre", &RegionRoutine<108>},                                // 108
    {"Uneven shred to centre", &RegionRoutine<109>},                                  // 109
    {"Reveal diagonal from top left", &RegionRoutine<110>},                           // 110
    {"Reveal diagonal from top right", &RegionRoutine<111>},                          // 111
    {"Reveal diagonal from bottom left", &RegionRoutine<112>},                        // 112
    {"Reveal diagonal from bottom right", &RegionRoutine<113>},                       // 113
    {"Diagonal sweep from top left bottom right anticlockwise", &RegionRoutine<114>}, // 114
    {"Diagonal sweep from top left bottom right clockwise", &RegionRoutine<115>},     // 115
    {"Starburst clockwise from center", &RegionRoutine<116>},                         // 116
    {"Triangular shred to top left", &RegionRoutine<117>},                            // 117
    {"Fade", &PixelRoutine<118>},                                                     // 118
    {"Pivot from top left", &PixelRoutine<119>},                                      // 119
    {"Pivot from bottom left", &PixelRoutine<120>},                                   // 120
    {"Pivot from top right", &PixelRoutine<121>},                                     // 121
    {"Pivot from bottom right", &PixelRoutine<122>},                                  // 122
    {"Speckle appear from right", &RegionRoutine<123>},                               // 123
    {"Speckle appear from left", &RegionRoutine<124>},                                // 124
    {"Speckle appear from bottom", &RegionRoutine<125>},                              // 125
    {"Speckle appear from top", &RegionRoutine<126>},                                 // 126
    {"Random squares appear", &RegionRoutine<127>},                                   // 127
    {"Push right", &TableRoutine<128>},                                               // 128
    {"Push left", &TableRoutine<129>},                                                // 129
    {"Push and squeeze right", &TableRoutine<130>},                                   // 130
    {"Push and squeeze left", &TableRoutine<131>},                                    // 131
    {"Push down", &TableRoutine<132>},                                                // 132
    {"Push up", &TableRoutine<133>},                                                  // 133
    {"Push and sqeeze down", &TableRoutine<134>},                                     // 134
    {"Push and sqeeze up", &TableRoutine<135>},                                       // 135
    {"Blind vertically", &TableRoutine<136>},                                         // 136
    {"Blind horizontally", &TableRoutine<137>},                                       // 137
    {"Uneven blind from left", &TableRoutine<138>},                                   // 138
    {"Uneven blind from right", &TableRoutine<139>},                                  // 139
    {"Uneven blind from top", &TableRoutine<140>},                                    // 140
    {"Uneven blind from bottom", &TableRoutine<141>},                                 // 141
    {"Rectangular shred", &TableRoutine<142>},                                        // 142
    {"Sweep clockwise", &TableRoutine<143>},                                          // 143
    {"Sweep anticlockwise", &TableRoutine<144>},                                      // 144
    {"Rectangles apear from left and disapear to right", &TableRoutine<145>},         // 145
    {"Rectangles apear from right and disapear to left", &TableRoutine<146>},         // 146
    {"Rectangles apear from up and disapear to bottom", &TableRoutine<147>},          // 147
    {"Rectangles apear from bottom and disapear to up", &TableRoutine<148>},          // 148
    {"Rotational rectangle", &TableRoutine<149>},                                     // 149
    {"Rotational star", &TableRoutine<150>},                                          // 150
}}};

} // namespace vantro
