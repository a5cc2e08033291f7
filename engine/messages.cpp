#include "engine/messages.h"

std::string_view MessagePattern(EngineMessage code)
{
    using M = EngineMessage;
    switch (code) {
    case M::DrawingStopped:
        return "Dessin interrompu";
    case M::OffsetOutOfRange:
        return "Décalage en {1} hors limites : il doit rester entre {2} et {3}";
    case M::NoBoundForSquare:
        return "Aucune borne n'a pour carré {1}";
    case M::ViewTooLong:
        return "Vue trop longue : {1} octets (au plus {2})";
    case M::ViewUntagged:
        return "Vue illisible : elle ne commence pas par {1}";
    case M::ViewNotKeyValue:
        return "Vue illisible : {1} n'est pas de la forme clé=valeur";
    case M::ViewEmpty:
        return "Vue illisible : texte vide";
    case M::ViewValueMissing:
        return "Vue incomplète : la valeur {1} manque";
    case M::ViewValueOutOfRange:
        return "Vue invalide : {1} = {2} hors limites (de {3} à {4})";
    case M::ViewSizeNotWxH:
        return "Vue invalide : taille {1} n'est pas de la forme LxH";
    case M::ViewUnknownKind:
        return "Vue invalide : fractale {1} inconnue";
    case M::ViewInvalid:
        return "Vue invalide : {1}";
    case M::ViewDeepNotYes:
        return "Vue invalide : {1} = {2} (seul {3} est admis)";
    case M::ViewKindNotDeep:
        return "Vue invalide : {1} ne se dessine pas en profondeur";
    case M::ViewIsDeep:
        return "Vue profonde : elle ne se dessine qu'en profondeur";
    case M::PictureWithoutView:
        return "Cette image ne porte pas de vue : la souris et les touches dirigeront la vue à partir du prochain "
               "dessin";
    case M::PictureViewIgnored:
        return "Vue de l'image ignorée : {1}";
    case M::PictureViewNotAtWindowSize:
        return "Vue de l'image ignorée : elle ne se dessine pas à la taille de la fenêtre";
    case M::ViewRestoredAtAnotherSize:
        return "Vue restaurée : F5 la dessine à la taille de la fenêtre, puis la souris et les touches la dirigent";
    case M::ViewRestored:
        return "Vue restaurée";
    case M::ZoomOutOfFloatRange:
        return "Zoom refusé : il sortirait des valeurs d'un nombre à virgule flottante de 32 bits";
    case M::ZoomTooDeep:
        return "Zoom refusé : à cette profondeur, les nombres à virgule flottante de 32 bits ne distinguent plus les "
               "pixels voisins";
    case M::ZoomRatesTooClose:
        return "Zoom refusé : à cette profondeur, les taux de Lyapounov ne s'écrivent plus dans les 15 caractères des "
               "champs du dialogue";
    case M::RatesClamped:
        return "Taux ramenés dans les limites que le dessin de Lyapounov accepte";
    case M::OffsetsRefused:
        return "Vue refusée : les décalages sortiraient des limites que le dessin accepte (de {1} à {2} en X, de {3} "
               "à {4} en Y)";
    case M::PaletteNameTooLong:
        return "Palette {1} refusée : nom de plus de {2} octets";
    case M::PaletteNoColour:
        return "Palette {1} refusée : elle n'a aucune couleur";
    case M::PaletteTooManyColours:
        return "Palette {1} refusée : {2} couleurs (au plus {3})";
    case M::PalettePositionOutOfOrder:
        return "Palette {1} refusée : la position {2} de la couleur {3} ne suit pas la précédente ou dépasse {4}";
    case M::PaletteColourOver24Bits:
        return "Palette {1} refusée : la couleur {2} a plus de 24 bits";
    case M::PaletteFileRefused:
        return "Palette refusée : {1} : {2}";
    case M::PaletteFileLineRefused:
        return "Palette refusée : {1}, ligne {2} : {3}";
    case M::GplTooLarge:
        return "fichier trop grand (plus de {1} octets)";
    case M::GplNotGimp:
        return "ce n'est pas une palette GIMP (la première ligne n'est pas « GIMP Palette »)";
    case M::GplEmpty:
        return "fichier vide";
    case M::GplNoColour:
        return "la palette n'a aucune couleur";
    case M::GplLineAfterColours:
        return "« {1} » après les couleurs";
    case M::GplBadColumns:
        return "nombre de colonnes « {1} » incorrect (de 0 à {2})";
    case M::GplNotAColour:
        return "« {1} » n'est pas une couleur (rouge vert bleu, de 0 à 255)";
    case M::GplBadComponent:
        return "composante {1} de « {2} » incorrecte (un entier de 0 à 255)";
    case M::Red:
        return "rouge";
    case M::Green:
        return "vert";
    case M::Blue:
        return "bleu";
    case M::ColouringInvalid:
        return "Coloriage invalide : {1} = {2} : {3}";
    case M::ColouringTooLong:
        return "Coloriage trop long : {1} octets (au plus {2})";
    case M::ColouringNotKeyValue:
        return "Coloriage illisible : {1} n'est pas de la forme clé=valeur";
    case M::ColouringPaletteAndStops:
        return "Coloriage illisible : palette et degrade à la fois";
    case M::ColourIsHex:
        return "une couleur s'écrit RRVVBB en hexadécimal";
    case M::PositionAfterAt:
        return "la position suit @ en entier de 0 à {1}";
    case M::TooManyColours:
        return "plus de {1} couleurs";
    case M::AllOrNoPositions:
        return "toutes les couleurs ont une position @, ou aucune";
    case M::NameCharacterEscaped:
        return "un caractère autre qu'une lettre, un chiffre, - _ ou . s'écrit %XX";
    case M::NotANumber:
        return "ce n'est pas un nombre";
    case M::OutOfRangeIncluded:
        return "hors limites (de {1} à {2})";
    case M::OutOfRangeExcluded:
        return "hors limites (de {1} à {2} exclu)";
    case M::OneOfTwo:
        return "{1} ou {2}";
    case M::UnknownPalette:
        return "palette inconnue";
    case M::DensityOutOfRange:
        return "Densité de couleurs {1} hors limites (de {2} à {3})";
    case M::ColourOffsetOutOfRange:
        return "Décalage des couleurs {1} hors limites (de 0 à {2} exclu)";
    case M::InsideColourOver24Bits:
        return "Couleur intérieure {1} : plus de 24 bits";
    case M::NotFinite:
        return "non fini";
    case M::DeepValueRefused:
        return "Valeur incorrecte pour {1} : {2} ({3})";
    case M::DeepNotADecimal:
        return "ce n'est pas un nombre décimal";
    case M::DeepTextTooLong:
        return "texte de {1} caractères, au plus {2} sont admis";
    case M::DeepExponentOutOfRange:
        return "exposant hors limites";
    case M::DeepTooManyDigits:
        return "{1} chiffres significatifs, au plus {2} sont admis";
    case M::DeepOutsideInterval:
        return "hors de l'intervalle de {1} à {2}";
    case M::DeepNotACount:
        return "ce n'est pas un nombre entier";
    case M::DeepOnlyDeepKinds:
        return "seuls {1} se dessinent en profondeur";
    case M::DeepFieldZoom:
        return "le zoom";
    case M::DeepFieldCentreRe:
        return "la partie réelle du centre";
    case M::DeepFieldCentreIm:
        return "la partie imaginaire du centre";
    case M::DeepFieldCRe:
        return "la partie réelle de C";
    case M::DeepFieldCIm:
        return "la partie imaginaire de C";
    case M::DeepFieldIterations:
        return "le nombre maximal d'itérations";
    case M::DeepFieldKind:
        return "le type de fractale";
    case M::DeepStepRefused:
        return "Vue refusée : {1}";
    case M::IterationCountRefused:
        return "Nombre d'itérations incorrect : {1} (un entier de 1 à {2})";
    case M::ViewNotAtSize:
        return "Cette vue ne se dessine pas en {1} x {2} : le zoom ou les décalages sortiraient de leurs limites";
    }
    return {};
}

std::string MessageSentence(EngineMessage code, const MessageValues& values)
{
    return FilledSentence(MessagePattern(code), values);
}
