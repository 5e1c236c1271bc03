/*
 * Holds the interface texts of seven languages in one table and copies a single language's column
 * into a book when that book is built. From then on the table is not consulted: lookups go to the
 * book's own map. A language is a column number, found by the place of its code in LANGUAGES, and
 * the same number picks the text from every row, so codes and texts must stay in the same order.
 * An unknown code raises no error; it leaves the map empty, and each lookup then answers with
 * nothing.
 */
#include "game/Book.h"

#include <array>

#include "BuildSettings.h"

namespace {

// The position of a code is the column of its texts in ROWS: "en" is 0, "it" is 6. A further
// language needs this array and `Row::texts` grown to the same size and a text appended to every
// row. A code inserted in the middle would shift the later languages onto their neighbours' texts.
constexpr std::array<const char*, 7> LANGUAGES{"en", "de", "fr", "nl", "ro", "es", "it"};

// One text in all languages. Keys are matched literally, so "IOErrorMessage" is found only without
// a leading underscore. Two rows with the same key would compile, and the later one would win,
// since the constructor assigns row by row.
struct Row {
  const char* key;
  // A row with too few texts still compiles: the missing ones at the end become null pointers, and
  // making a std::string from null is undefined behaviour, met only when the book of that language
  // is built. Too many texts do not compile.
  std::array<const char*, 7> texts;  // in the order of LANGUAGES
};

// clang-format off
const Row ROWS[] = {
  {"_continue", {"CONTINUE", "WEITER", "CONTINUER", "VERDER", "CONTINUA", "CONTINUAR", "CONTINUARE"}},
  {"_play", {"PLAY", "SPIELEN", "JOUER", "SPEEL", "JOACA", "JUGAR", "GIOCA >"}},
  {"_submitScore", {"SUBMIT SCORE", "PUNKTE EINTRAGEN", "ENVOIE LE SCORE", "SCORE VERZENDEN", "INSCRIE SCORUL",
                    "ENVIAR PUNTUACIÓN", "INVIA PUNTEGGIO"}},
  {"_send", {"SEND", "SENDEN", "ENVOYER", "STUREN", "TRIMITE", "ENVIAR", "INVIARE"}},
  {"_finalScore", {"Final score: ", "Endergebnis: ", "SCORE FINAL: ", "Einduitslag: ", "Scor final: ",
                   "PUNTUACIÓN FINAL: ", "PUNTEGGIO FINALE: "}},
  {"_yourName", {"Your Name", "Ihr Name", "Votre Nom", "Je Naam", "Numele Tau", "Su Nombre", "Il tuo nome"}},
  {"_pleaseWait", {"Please wait!", "Bitte warten!", "S'il vous plaît attendre!", "Even geduld aub!", "Asteapta!",
                   "Espere por favor!", "Attendere prego!"}},
  {"_loading", {"LOADING", "BELADUNG", "CHARGEMENT", "LADING", "SE INCARCA", "DE CARGA", "Caricamento"}},
  {"_anonymous", {"Anonymous", "Anonymous", "Anonyme", "Anoniem", "Anonim", "Anónimo", "Anonimo"}},
  {"_error", {"ERROR", "FEHLER", "ERREUR", "FOUT", "EROARE", "ERROR", "ERRORE"}},
  {"_nameError", {"Please enter a valid name!", "Bitte geben Sie einen gültigen Namen!",
                  "S'il vous plaît entrer un nom valide!", "Vul een geldige naam!", "Introdu un nume valid!",
                  "Por favor, introduzca un nombre válido!", "Si prega di inserire un nome valido!"}},
  {"_recordingScore", {"RECORDING SCORE", "RECORDING SCORE", "Score d'enregistrement", "OPNAME SCORE",
                       "SE INREGISTREAZA SCORUL", "GRABACIÓN DE PUNTUACIÓN", "REGISTRAZIONE PUNTEGGIO"}},
  {"_success", {"SUCCESS", "ERFOLG", "SUCCÈS ", "SUCCESS", "SUCCES", "ÉXITO", "SUCCESSO"}},
  {"_scoreRecordedMessage", {"Your score has been recorded in the global database.",
                             "Ihr Ergebnis ist in der globalen Datenbank erfasst.",
                             "Votre score a été enregistré dans la base de données globale.",
                             "Uw score is opgenomen in de wereldwijde database.",
                             "Scorul tau a fost inregistrat in baza de date.",
                             "Su puntuación se ha registrado en la base de datos mundial.",
                             "Il tuo punteggio è stato registrato nel database globale."}},
  {"_viewScores", {"VIEW SCORES", "BLICK KERBT EIN", "VOIR LES SCORES", "BEKIJKEN SCORES", "VEZI SCORURILE",
                   "VER RESULTADOS", "VISTA PUNTEGGI"}},
  {"IOErrorMessage", {"An unexpected IO Error has been encountered.", "Ein unerwarteter IO Fehler aufgetreten.",
                      "Une erreur inattendue IO a été rencontrée.", "Een onverwachte IO fout is opgetreden.",
                      "An unexpected IO Error has been encountered.", "Un inesperado error IO se ha encontrado.",
                      "Un errore inatteso IO è stato riscontrato."}},
  {"_pleaseReportError", {"Please report this error to " SNIP_SUPPORT_EMAIL ".",
                          "Bitte melden Sie diesen Fehler " SNIP_SUPPORT_EMAIL ".",
                          "S'il vous plaît signaler cette erreur à " SNIP_SUPPORT_EMAIL ".",
                          "Meld deze fout aan " SNIP_SUPPORT_EMAIL ".",
                          "Raporteaza eroarea la " SNIP_SUPPORT_EMAIL ".",
                          "Por favor, informe de este error a " SNIP_SUPPORT_EMAIL ".",
                          "Si prega di segnalare questo errore a " SNIP_SUPPORT_EMAIL "."}},
  {"_highscores", {"HIGHSCORES", "HIGHSCORES", "HIGHSCORES", "HIGHSCORES", "TABELA SCORURI", "MEJORES PUNTUACIONES",
                   "PUNTEGGI PIÙ ALTI"}},
  {"_mainMenu", {"MAIN MENU", "HAUPTMENÜ", "MENU PRINCIPAL", "HET HOOFDMENU", "PAGINA PRINCIPALA", "MENÚ PRINCIPAL",
                 "MENU PRINCIPALE"}},
  {"_playMoreGames", {"PLAY MORE GAMES", "SPIELEN SIE MEHR SPIELE", "JOUER PLUS DE JEUX", "SPELEN MEER GAMES",
                      "ALTE JOCURI", "JUGAR MÁS PARTIDOS", "GIOCARE DI PIÙ"}},
  {"_gamePaused", {"GAME PAUSED", "SPIEL ANGEHALTEN", "JEU EN PAUSE", "SPEL GEPAUZEERD", "PAUZA", "JUEGO EN PAUSA",
                   "GIOCO SOSPESO"}},
  {"_pauseQuitAskMessage", {"The game is paused.\nDo you really want to quit?",
                            "Das Spiel wird unterbrochen.\nWollen Sie wirklich aufhören?",
                            "Le jeu est en pause.\nVoulez-vous vraiment quitter?",
                            "Het spel is gepauzeerd.\nWil je echt wil stoppen?",
                            "Jocul este in pauza.\nVrei sa renunti?",
                            "El juego está en pausa.\n¿De verdad quiere dejar de fumar?",
                            "Il gioco è in pausa.\nVuoi davvero uscire?"}},
  {"_quit", {"QUIT", "BEENDEN", "QUITTER", "VERLATEN", "RENUNTA", "DEJAR DE FUMAR", "SMETTERE?"}},
  {"_resume", {"RESUME", "WIEDER AUFNEHMEN", "RÉSUMÉ", "HERVATTEN", "CONTINUA", "RESUMEN", "RIPRENDERE"}},
  {"_saveFailedMessage", {"The picture could not be saved.", "Das Bild konnte nicht gespeichert werden.",
                          "L'image n'a pas pu être enregistrée.", "De afbeelding kon niet worden opgeslagen.",
                          "Imaginea nu a putut fi salvata.", "No se pudo guardar la imagen.",
                          "Non è stato possibile salvare l'immagine."}},
  {"_printFailedMessage", {"The picture could not be printed.", "Das Bild konnte nicht gedruckt werden.",
                           "L'image n'a pas pu être imprimée.", "De afbeelding kon niet worden afgedrukt.",
                           "Imaginea nu a putut fi tiparita.", "No se pudo imprimir la imagen.",
                           "Non è stato possibile stampare l'immagine."}},
  {"_keepLook", {"KEEP FOR LATER", "FÜR SPÄTER BEHALTEN", "GARDER POUR PLUS TARD", "BEWAREN VOOR LATER",
                 "PASTREAZA PENTRU MAI TARZIU", "GUARDAR PARA DESPUÉS", "TIENI PER DOPO"}},
  {"_keptLooks", {"Finish later", "Später fertig machen", "À finir plus tard", "Later afmaken", "Termina mai tarziu",
                  "Terminar después", "Da finire dopo"}},
  {"_keepFailedMessage", {"The look could not be kept.", "Der Look konnte nicht behalten werden.",
                          "Le look n'a pas pu être gardé.", "De look kon niet worden bewaard.",
                          "Coafura nu a putut fi pastrata.", "No se pudo guardar el peinado.",
                          "Non è stato possibile tenere il look."}},
  {"_clientName1", {"Sophie", "Sophie", "Sophie", "Sophie", "Sofia", "Sophie", "Sophie"}},
  {"_clientName2", {"Pug", "Pug", "Pug", "Pug", "Pug", "Pug", "Pug"}},
};
// clang-format on

}  // namespace

// Copies the column of `code` into `_data`. For "de" the match comes at lang 1, so "_quit" becomes
// "BEENDEN" and "_play" becomes "SPIELEN". Whole strings are compared, case included: "DE" or
// "de-AT" would fill nothing, so a longer locale name has to be cut down before it gets here.
Book::Book(const std::string& code) {
  for (size_t lang = 0; lang < LANGUAGES.size(); ++lang) {
    // No break is needed after a match: the codes differ from one another, so at most one pass
    // gets beyond this line.
    if (code != LANGUAGES[lang]) continue;
    for (const Row& row : ROWS) _data[row.key] = row.texts[lang];
  }
}

// Looks `key` up without changing the book. A missing key gives an empty optional, which the
// caller can tell from a text that is itself empty. The result is a copy and may outlive the book.
std::optional<std::string> Book::get(const std::string& key) const {
  // find() rather than operator[]: the latter would insert an empty text for an unknown key and
  // cannot be used on a const map.
  auto it = _data.find(key);
  if (it == _data.end()) return std::nullopt;
  return it->second;
}
