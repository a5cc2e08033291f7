#pragma once
// The engine's messages: one code for each sentence that the engine makes,
// errors and what the status bar says, and the one table that gives their
// French sentences (the mechanism is in platform/messages.h). Some are parts
// of others (a cause, a field's name), given as their values.
#include <string>
#include <string_view>

#include "platform/messages.h"

enum class EngineMessage {
    // Drawings and their parameters.
    DrawingStopped,
    OffsetOutOfRange,
    NoBoundForSquare,
    // The view line of a picture.
    ViewTooLong,
    ViewUntagged,
    ViewNotKeyValue,
    ViewEmpty,
    ViewValueMissing,
    ViewValueOutOfRange,
    ViewSizeNotWxH,
    ViewUnknownKind,
    ViewInvalid,
    ViewDeepNotYes,
    ViewKindNotDeep,
    ViewIsDeep,
    // What came with a loaded picture.
    PictureWithoutView,
    PictureViewIgnored,
    PictureViewNotAtWindowSize,
    ViewRestoredAtAnotherSize,
    ViewRestored,
    // Steps of the view that are refused or changed.
    ZoomOutOfFloatRange,
    ZoomTooDeep,
    ZoomRatesTooClose,
    RatesClamped,
    OffsetsRefused,
    // Palettes, and the palette files they are read from.
    PaletteNameTooLong,
    PaletteNoColour,
    PaletteTooManyColours,
    PalettePositionOutOfOrder,
    PaletteColourOver24Bits,
    PaletteFileRefused,
    PaletteFileLineRefused,
    GplTooLarge,
    GplNotGimp,
    GplEmpty,
    GplNoColour,
    GplLineAfterColours,
    GplBadColumns,
    GplNotAColour,
    GplBadComponent,
    Red,
    Green,
    Blue,
    // The colouring of a view and its text.
    ColouringInvalid,
    ColouringTooLong,
    ColouringNotKeyValue,
    ColouringPaletteAndStops,
    ColourIsHex,
    PositionAfterAt,
    TooManyColours,
    AllOrNoPositions,
    NameCharacterEscaped,
    NotANumber,
    OutOfRangeIncluded,
    OutOfRangeExcluded,
    OneOfTwo,
    UnknownPalette,
    DensityOutOfRange,
    ColourOffsetOutOfRange,
    InsideColourOver24Bits,
    NotFinite,
    // The values of deep views, and what they are called in the messages.
    DeepValueRefused,
    DeepNotADecimal,
    DeepTextTooLong,
    DeepExponentOutOfRange,
    DeepTooManyDigits,
    DeepOutsideInterval,
    DeepNotACount,
    DeepOnlyDeepKinds,
    DeepFieldZoom,
    DeepFieldCentreRe,
    DeepFieldCentreIm,
    DeepFieldCRe,
    DeepFieldCIm,
    DeepFieldIterations,
    DeepFieldKind,
    // Deep views in the window.
    DeepStepRefused,
    IterationCountRefused,
    ViewNotAtSize,
};
inline constexpr EngineMessage LastEngineMessage = EngineMessage::ViewNotAtSize;

// The French sentence of a code, {1}, {2}... marking its values.
std::string_view MessagePattern(EngineMessage code);

// The sentence with its values.
std::string MessageSentence(EngineMessage code, const MessageValues& values = {});
