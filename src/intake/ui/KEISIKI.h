#pragma once
#include "intake/OptionsStore.h"
#include "shared/ui/Form.h"

#include <QHash>

#include <functional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tovrin::intake::ui {

class OptionTextBox;
class AttachFileList;

// The options window: classifies the input, shows the option groups that fit it, keeps them
// consistent by the click rules of its option buttons, and on "設定" stores the options and
// loads the job runner.
class KEISIKI : public shared::ui::Form {
    Q_OBJECT
public:
    explicit KEISIKI(Session& session);

    void load() override;
    // The window has no close box: it is left through "設定" or "キャンセル" only.
    bool queryUnload(bool byUser) override { return !byUser; }

    // Selects an option button as the program does: its click rule runs, enabled or not.
    void select(QRadioButton* option);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The option groups whose selected button stands for a value, in the settings file and in
    // the job alike.
    enum class Valued {
        Kind,
        Content,
        FigureSize,
        FirstPrinted,
        Claims,
        MultiFigures,
        ListKind,
        TocOrder,
        PageLimit,
        Selection,
        Display
    };
    struct OptionValue {
        QRadioButton* option;
        const char* value;
    };
    // The group's buttons with their values: the one table that the load selects from and
    // "設定" reads.
    std::vector<OptionValue> values(Valued group) const;
    // The value of the group's selected button, else empty.
    QString valueOf(Valued group) const;
    // The group's button for a value, else nullptr.
    QRadioButton* optionFor(Valued group, const QString& value) const;

    enum class Group {
        Contents,
        Note,
        FirstPrinted,
        Claims,
        Drawings,
        DrawingSize,
        ListFiles,
        Attachment,
        PageLimit,
        DisplayContent,
        KwicPanel,
        SortLayout
    };

    void buildControls();
    void wireRules();

    // Load steps.
    void classifyInput();
    void setupIndividualFiles();
    void setupPatentWeb();
    void setupMorvelWeb();
    void setupUsBatch();
    void setupProcessedPatentWeb();
    void setupDownload();
    void ensureClipScriptPage();
    void loadSavedOptions();
    // The selected processing kind's rule runs again once every stored choice is set, and a choice
    // the input cannot take (its button greyed) gives way to the first its group offers.
    void applyKindRulesLast();
    // After the kind's rule: a group's choice the input greys gives way to the first its group
    // offers; with `rerunOffered` (the load) a choice it offers runs its rule again. The load and
    // every click of a rule's button.
    void settleChoices(QRadioButton* kind, bool rerunOffered);
    // The choice the window would store, as a message names it (the kind, and the list kind of
    // "ﾌｧｲﾙ作成").
    QString choiceName() const;
    // Asks for the output file's name until one is given whose file may be written; false when
    // the user gave none.
    bool confirmOutputName();
    QRadioButton* firstOfferedKind() const; // the first processing kind enabled for the input
    QRadioButton* selectedKind() const;
    void setDefaultListNames();
    void finishLoad();

    // Rules.
    void ruleThreePerPage(); // Option1
    void ruleTwoPerPage();   // Option2
    void ruleSixPerPage();   // Option22
    void ruleOnePerPage();   // Option3
    void ruleAllClaims();    // Option4
    void ruleContentsList(); // Option28
    void ruleFileCreation(); // Option5
    void ruleStatistics();   // Option7
    void ruleClaimsPlain();  // Option14, Option15
    void ruleKwic();         // Option31
    void ruleListKind(QRadioButton* option);
    void ruleDisplayContent(); // Option6, Option29
    void showHelpBox(QWidget* source);
    void attachmentClicked(); // Text6 click
    // A file of the attachment list chosen; a click also closes the list.
    void attachmentChosen(const QString& name, bool closeList = true);
    void attachmentPreview();  // Text6 double click
    void wordVersionClicked(); // Text12 click

    // "設定" and "キャンセル".
    void store();
    void cancel();
    OptionChoices choices() const;
    void saveTranslation();

    // Group helpers.
    void enable(Group g, bool on);
    void enable(std::initializer_list<QWidget*> ws, bool on);
    void show(std::initializer_list<QWidget*> ws, bool on);
    void hideKwicPanel();
    void placeDisplayContent();
    void showDrawingSizeNote();
    void setCheck(QAbstractButton* box, bool on);

    int inputKind() const;
    bool batch() const; // batch data, US batch data too
    bool web() const;   // Patent Web or Morvel web pages
    bool patentWeb() const;
    bool morvelWeb() const;

    // Controls by their names.
    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4, *Frame5, *Frame6, *Frame7, *Frame8, *Frame9, *Frame10, *Frame11,
        *Frame12, *Frame13, *Frame14, *Frame15, *Frame16;
    QRadioButton *Option1, *Option2, *Option3, *Option4, *Option5, *Option6, *Option7, *Option8, *Option9, *Option10,
        *Option11, *Option12, *Option13, *Option14, *Option15, *Option16, *Option17, *Option18, *Option19, *Option20,
        *Option21, *Option22, *Option23, *Option24, *Option25, *Option26, *Option27, *Option28, *Option29, *Option30,
        *Option31, *Option32, *Option33, *Option34, *Option35, *Option37, *Option38, *Option39, *Option40;
    QLabel *Text1, *Text2, *Label1, *Label2, *Label4, *Label5, *Label7, *Label8;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command8, *Command9, *Command12;
    QCheckBox *Check1, *Check2, *Check3, *Check4, *CheckBox1, *CheckBox2;
    QLineEdit *Text3, *Text4, *Text5, *Text7, *Text8, *Text9, *Text11, *Text13, *Text14;
    OptionTextBox *Text6, *Text12;
    QPlainTextEdit *Text10, *Text15, *Text17;
    QComboBox *Combo2, *Combo3;
    AttachFileList* File1;

    QHash<QAbstractButton*, std::function<void()>> m_rules;
    bool m_stored = false;
    bool m_download = false; // the input is a CSV download: the applicant statistics only
};

} // namespace tovrin::intake::ui
