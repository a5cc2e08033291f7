// The help text. The fractals' options, their labels and defaults come from
// the drawing dialog's tables (engine/parameter_fields.h), so the help cannot
// drift from what is drawn.
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formulas.h"
#include "tools/render.h"
#include "tools/colouring_options.h"
#include "tools/render_options.h"

namespace {

std::string FormulaList()
{
    std::string list;
    for (std::int32_t choice = 1; choice <= ChoiceCount; ++choice)
        list += "                          " + std::to_string(FormulaIndexForChoice(choice)) + "  \"" +
                std::string(ChoiceCaption(choice)) + "\"\n";
    return list;
}

std::string CommonOptions()
{
    return "Options de toutes les fractales :\n"
           "  -o, --output FICHIER    l'image à écrire ; obligatoire. L'extension choisit\n"
           "                          le format : " + ExtensionList(FormatSet::All, true) + "\n"
           "                          (comme le programme enregistre : séquentiel,\n"
           "                          qualité 90). Un fichier existant est remplacé\n"
           "                          d'un bloc, seulement une fois le nouveau écrit\n"
           "  --load FICHIER          part d'une image " +
           NameList(FormatSet::Loaded, "ou") + " au lieu de l'image\n"
           "                          blanche, comme Charger : l'image prend la taille de\n"
           "                          la photo, le dessin garde sa zone (--size) ; sans\n"
           "                          fractale, la photo est réécrite avec sa vue\n"
           "  --view-from IMAGE       dessine la vue qu'une image enregistrée porte (la\n"
           "                          fractale, ses paramètres et sa taille) ; les autres\n"
           "                          options données remplacent ses valeurs une à une\n"
           "  --print-view IMAGE      affiche la vue qu'une image porte, et s'arrête\n"
           "  --size LxH              taille de l'image en pixels (par défaut " +
           std::to_string(DesignedWidth) + "x" + std::to_string(DesignedHeight) +
           ") ;\n"
           "                          chaque côté au plus " + std::to_string(RenderOptions::MaxSide) + ", au plus " +
           std::to_string(TBitmap::MaxPixels) + " pixels en tout. Au-delà de " +
           std::to_string(WholeBitmapMaxPixels) + "\n"
           "                          pixels, l'image est dessinée et écrite par bandes\n"
           "                          de lignes, en mémoire bornée (mêmes pixels) ;\n"
           "                          avec --repeat, les temps comptent l'écriture\n"
           "  --base-color VALEUR     couleur de base, en décimal ou en hexadécimal 0x :\n"
           "                          0x00BBVVRR, les valeurs négatives désignent les\n"
           "                          couleurs du système, 0x80000000 à 0xFFFFFFFF sont\n"
           "                          lues comme motifs de 32 bits ; 0 reste 0, noir\n"
           "                          (par défaut 255, rouge pur)\n"
           "  --verbose               affiche les paramètres enregistrés et le temps pris\n"
           "  --quiet                 n'affiche pas l'avancement : sur un terminal, un\n"
           "                          dessin de plus d'une seconde le montre sur la\n"
           "                          sortie d'erreur (pourcentage, temps écoulé et\n"
           "                          temps restant)\n"
           "  --reference             dessine par le chemin simple, sur un seul fil, qui\n"
           "                          sert de référence au chemin rapide (mêmes pixels)\n"
           "  --threads N             fils d'exécution du chemin rapide (par défaut : un\n"
           "                          par cœur)\n"
           "  --repeat N              dessine N fois et donne les temps (avec --verbose)\n"
           "  -h, --help              affiche cette aide et s'arrête\n";
}

// Where the help of an option starts, and goes on on its later lines.
constexpr std::size_t HelpColumn = 26;

std::string OptionLine(std::string_view option, std::string_view help)
{
    std::string line = "  " + std::string(option);
    line.append(line.size() < HelpColumn ? HelpColumn - line.size() : 1, ' ');
    for (const char c : help) {
        line += c;
        if (c == '\n')
            line.append(HelpColumn, ' ');
    }
    return line + "\n";
}

std::string_view ValueName(Conversion conversion)
{
    switch (conversion) {
    case Conversion::Integer:
    case Conversion::SquaredBound:
        return "ENTIER";
    case Conversion::Single:
    case Conversion::Double:
    case Conversion::Decimal:
        return "NOMBRE";
    case Conversion::Count:
        return "ENTIER";
    }
    return {};
}

void Replace(std::string& text, std::string_view placeholder, const std::string& by)
{
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + by.size()))
        text.replace(at, placeholder.size(), by);
}

std::vector<const ParameterField*> FieldsOf(FractalKind kind)
{
    std::vector<const ParameterField*> fields;
    for (const FieldPage* page : PagesOf(kind))
        for (const FieldRow& row : page->Rows)
            fields.push_back(row.Field);
    return fields;
}

// The fractals that have the same fields share their options' help.
std::vector<std::vector<FractalKind>> KindsSharingFields()
{
    std::vector<std::vector<FractalKind>> groups;
    for (const FractalKind kind : AllFractalKinds) {
        const auto same = std::find_if(groups.begin(), groups.end(), [kind](const std::vector<FractalKind>& group) {
            return FieldsOf(group.front()) == FieldsOf(kind);
        });
        if (same == groups.end())
            groups.push_back({kind});
        else
            same->push_back(kind);
    }
    return groups;
}

// The rows that show a field, one for each kind that has it.
using RowFinder = const FieldRow* (*)(FractalKind, const ParameterField&);

// "l'image de mandelbrot n'en dépend pas", for the kinds whose grid point
// is C; for several, the verb on a line of its own.
std::string NotDependingOn(const std::vector<FractalKind>& kinds)
{
    std::vector<FractalKind> pixelC;
    std::copy_if(kinds.begin(), kinds.end(), std::back_inserter(pixelC), GridPointIsC);
    if (pixelC.empty())
        return {};
    const std::string names = "de " + KindNames(pixelC, ", de ", " et de ");
    return pixelC.size() == 1 ? "l'image " + names + " n'en dépend pas"
                              : "les images " + names + "\nn'en dépendent pas";
}

std::string FieldHelp(const std::vector<FractalKind>& kinds, const ParameterField& field, RowFinder rowOf = RowOf)
{
    std::vector<FractalKind> owners;
    std::vector<const FieldRow*> rows;
    for (const FractalKind kind : kinds)
        if (const FieldRow* row = rowOf(kind, field)) {
            owners.push_back(kind);
            rows.push_back(row);
        }
    std::string defaults;
    for (const FieldRow* row : rows)
        defaults += (defaults.empty() ? "" : " / ") + std::string(row->Default);
    std::string help(field.Help);
    Replace(help, "{label}", std::string(rows.front()->Label));
    Replace(help, "{defaults}", defaults);
    Replace(help, "{default}", std::string(rows.front()->Default));
    Replace(help, "{kinds}", KindNames(owners, ", ", " et "));
    Replace(help, "{pixel-c}", NotDependingOn(owners));
    return OptionLine(std::string(field.Option) + " " + std::string(ValueName(field.Converts)), help);
}

std::string FormulaHelp()
{
    return OptionLine("--formula N|TITRE", "formule de couleur 0 à " + std::to_string(FormulaCount - 1) +
                                               " (par défaut 0), ou un titre\ndu dialogue des formules de couleur :") +
           FormulaList();
}

// The options of fractals that share their fields, with the defaults of each.
std::string KindOptions(const std::vector<FractalKind>& kinds)
{
    std::string help = "Options de " + KindNames(kinds, ", ", " et ");
    if (kinds.size() > 1)
        help += " (valeurs par défaut " + KindNames(kinds, " / ", " / ") + ")";
    help += " :\n";
    for (const ParameterField* field : FieldsOf(kinds.front()))
        help += FieldHelp(kinds, *field);
    if (IsEscapeTime(kinds.front()))
        help += FormulaHelp();
    for (const FieldPage* page : PagesOf(kinds.front()))
        if (!page->HelpNote.empty())
            help += "  " + std::string(page->HelpNote) + "\n";
    return help;
}

// The built-in palettes' names, in lines of at most `width` characters.
std::string PaletteNameLines(std::size_t width)
{
    std::string lines, line;
    const auto palettes = BuiltInPalettes();
    const auto characters = [](const std::string& text) {
        return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    };
    for (std::size_t i = 0; i < palettes.size(); ++i) {
        const std::string word = palettes[i].Colours.Name + (i + 2 < palettes.size() ? "," : "") +
                                 (i + 2 == palettes.size() ? " ou" : "");
        if (!line.empty() && characters(line) + 1 + characters(word) > width) {
            lines += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return lines + line;
}

// The colouring options, from their table.
std::string ColouringHelp()
{
    std::string help = "\nCouleurs par palette (toutes les fractales) :\n";
    for (const ColouringOption& option : ColouringOptionTable()) {
        std::string text(option.Help);
        Replace(text, "{palettes}", PaletteNameLines(52));
        help += OptionLine(option.Value.empty() ? std::string(option.Name)
                                                : std::string(option.Name) + " " + std::string(option.Value),
                           text);
    }
    return help + "  Sans --palette, les autres demandent --view-from d'une image colorée par\n"
                  "  palette, dont elles remplacent les valeurs ; --smooth et --log-density\n"
                  "  gardent alors celles de l'image s'ils manquent. L'image porte le coloriage\n"
                  "  dans sa vue.\n";
}

std::string FractalOptions()
{
    std::string help;
    for (const std::vector<FractalKind>& kinds : KindsSharingFields())
        help += "\n" + KindOptions(kinds);
    return help;
}

// The fields of the deep pages, each once, in the order of the first page
// that has it.
std::vector<const ParameterField*> DeepFields(const std::vector<FractalKind>& kinds)
{
    std::vector<const ParameterField*> fields;
    for (const FractalKind kind : kinds)
        for (const FieldRow& row : DeepPageOf(kind)->Rows)
            if (std::find(fields.begin(), fields.end(), row.Field) == fields.end())
                fields.push_back(row.Field);
    return fields;
}

std::string DeepOptions()
{
    const std::vector<FractalKind> kinds = DeepKinds();
    std::string help = "\nVues profondes de " + KindNames(kinds, ", ", " et ") + " (valeurs par défaut " +
                       KindNames(kinds, " / ", " / ") + ") :\n";
    help += OptionLine("--deep",
                       "dessine par l'arithmétique profonde, exacte au pixel à\n"
                       "toute profondeur : le centre, le zoom et C sont des\n"
                       "nombres décimaux de toute longueur, gardés chiffre à\n"
                       "chiffre, avec un exposant au besoin (1e300, 2,5E-1000).\n"
                       "Se combine avec --size, --formula, --base-color, -o,\n"
                       "--view-from, --threads, --quiet, --verbose et --repeat ;\n"
                       "ni --load, ni --reference, ni les décalages. Une image\n"
                       "profonde porte sa vue chiffre à chiffre : --view-from la\n"
                       "dessine en profondeur, sans --deep");
    for (const ParameterField* field : DeepFields(kinds))
        help += FieldHelp(kinds, *field, DeepRowOf);
    return help;
}

} // namespace

std::string RenderSynopsis()
{
    return "Utilisation : ondulix-render " + KindNames(AllFractalKinds, "|", "|") + " [options] -o FICHIER\n"
           "              ondulix-render --view-from IMAGE [options] -o FICHIER\n"
           "              ondulix-render --print-view IMAGE\n"
           "              ondulix-render --load PHOTO.jpg [--size LxH] -o FICHIER\n";
}

std::string RenderUsage()
{
    return RenderSynopsis() + "              ondulix-render " + KindNames(DeepKinds(), "|", "|") +
           " --deep [options] -o FICHIER\n" +
           "\n"
           "Dessine une fractale comme le programme la dessine avec les mêmes paramètres,\n"
           "et écrit l'image, qui porte sa vue en commentaire (" + NameList(FormatSet::WithView, "et") +
           "). Une valeur suit son option (--zoom 0,5) ou un signe égal\n"
           "(--zoom=0,5). Les nombres sont lus comme le dialogue des paramètres les lit,\n"
           "avec une virgule ou un point décimal.\n"
           "\n" +
           CommonOptions() + ColouringHelp() + FractalOptions() + DeepOptions() +
           "\n"
           "Code de sortie : 0 quand l'image est écrite ; 1 quand une valeur est refusée\n"
           "(rien n'est écrit), quand le dessin échoue (l'image est écrite là où il en\n"
           "est, sauf en profondeur) ou quand un fichier ne peut être lu ou écrit (un\n"
           "fichier existant reste tel quel) ; 2 pour une ligne de commande incorrecte.\n";
}
