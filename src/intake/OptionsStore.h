#pragma once
#include "OptionsFile.h"
#include "OutputMode.h"
#include "shared/SettingsFile.h"
#include "shared/SharedState.h"

#include <QString>

namespace tovrin::intake {

// What "設定" reads from the options window. Working values are empty when no option of
// their group is selected.
struct OptionChoices {
    QString header;                        // Text4
    QString kind;                          // "3", "2", "1", "4", "41", "5", "6", "8"
    bool openAfterCreate = false;          // Check4
    QString content;                       // "1" to "4"
    QString figureSize;                    // "1", "2" (Option23, Option24)
    QString firstPrinted;                  // "1" to "3"
    QString claims;                        // "1" to "3"
    bool drawingsEnabled = false;          // Frame6
    QString multiFigures;                  // "1", "2"
    bool structChecked = false;            // CheckBox1
    QString figureCount;                   // Text3
    QString listKind;                      // "1" to "6"
    QString tocOrder;                      // "1", "2"
    int sortMode = 0;                      // 1, 3
    ListNames names;                       // Text11, Text9, Text7, Text8
    bool server1 = false, server2 = false; // Check1, Check2
    QString text13, text14;
    bool keepImages = false;                                     // Check3
    QString pageLimit;                                           // "1", "2"
    QString attachFile;                                          // Text6
    QString orderText;                                           // Combo2
    QString printMethodText;                                     // Combo3
    int printSelection = 0;                                      // 1 to 3
    int abstractOption = 0;                                      // 1, 2
    bool translationVisible = false, translationChecked = false; // CheckBox2
};

// The output order list and the printing-method list, in list order.
QStringList outputOrderEntries();
QStringList printMethodEntries();

// The program's own titles: no print name is stored for them.
bool isOwnTitle(const QString& title);

struct StoredOptions {
    shared::settings::OptionLines lines;
    OutputMode mode;
    bool askFileName = false; // the output file name is to be confirmed
};

// Copies the choices into the shared state, computes the output-mode code, the claim and
// drawing settings and the output file name, and gives the settings lines to write.
StoredOptions storeOptions(shared::SharedState& s, const OptionChoices& c);

// The other half of storeOptions: reads the option lines of a settings file (savedOptionItems)
// into the shared state as the options window loads them (the header, figure size, Struct flag,
// servers and their addresses, translator, attachment, page limit, order, selection, display,
// translation, print method, family), and returns the items in file order for the window to
// set its controls from. An old second server is replaced by the default one; a Patent Web
// server naming the Morvel server is dropped where the input has no servers of its own.
std::vector<SavedItem> loadOptions(shared::SharedState& s, const QStringList& settingsLines);
// The same from the settings file of the program folder (its name matched without regard to
// case); nothing when there is none or it cannot be read.
std::vector<SavedItem> loadOptions(shared::SharedState& s);
// Whether the input kind keeps the Morvel servers' addresses (batch, US batch, Morvel pages): the
// others keep the Patent Web server in the second box.
bool inputHasServers(int inputKind);

// Whether the job these choices would store is one that the job runner's dispatch hands to a
// window or does itself for the state's input, rather than ending it with a code and nothing done.
bool choicesReachAJob(const shared::SharedState& s, const OptionChoices& c);

} // namespace tovrin::intake
