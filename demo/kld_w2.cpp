#include "kld_w2.h"

#include <array>
#include <kalendo/datetext.h>
#include <kalendo/floattostr.h>
#include <kalendo/showmessage.h>
#include <kalendo/tkalendo.h>
#include <string>
#include <string_view>

TForm2 *Form2 = nullptr;

namespace {

// The window's choices: item i of a radio group selects entry i. Entry 0 of
// the formats is the locale's own setting, captured once by FormCreate.
std::array<std::string, 4> DateFormats { "", "mm-dd-yyyy", "dd.mm.yy", "dd.mm.yyyy" };
std::array<char, 4> DateSeparators { '\0', '-', '.', '.' };
constexpr std::array<int, 4> DayScopes { 14, 7, 2, 0 };
constexpr std::array<int, 4> RelativeDays { 0, 1, -1, -28 };
constexpr std::array<std::string_view, 4> RelativeDayNames { "Today", "Tomorrow", "Yesterday",
    "4 weeks ago" };

const QString LineBreak = QStringLiteral("\r\n");

} // namespace

TForm2::TForm2(QWidget *owner)
    : TForm(owner)
{ }

TForm2::~TForm2() = default;

void TForm2::FormCreate(QObject * /*Sender*/)
{
    ComboBox1->setVisible(false);

    Kalendo1 = new TKalendo(this); // owned by the window, and so on it: joins the tab sequence last
    Kalendo1->setObjectName(QStringLiteral("Kalendo1"));
    Kalendo1->setAccessibleName(QStringLiteral("Date"));
    Kalendo1->SetTop(215);
    Kalendo1->SetLeft(25);
    Kalendo1->SetHeight(21);
    Kalendo1->SetWidth(145);
    Kalendo1->OnExit = [this](QObject *Sender) { Kalendo1Exit(Sender); };
    // The form's own tab sequence, the one that Tab follows (the placeholder's 6).
    SetTabOrder(Kalendo1, TabOrder(ComboBox1));

    kalendo::DateSettings &settings = kalendo::dateSettings();
    DateFormats[0] = settings.ShortDateFormat;
    DateSeparators[0] = settings.DateSeparator;

    // Each ItemIndex write below runs its group's handler at once, and that
    // builds the control's list.
    RadioGroupShortDateFormat->ItemsClear();
    RadioGroupShortDateFormat->ItemsAdd(
        QString::fromStdString(DateFormats[0]) + QStringLiteral(" (current setting)"));
    for (std::size_t i = 1; i < DateFormats.size(); ++i)
        RadioGroupShortDateFormat->ItemsAdd(QString::fromStdString(DateFormats[i]));
    RadioGroupShortDateFormat->SetItemIndex(0);

    RadioGroupDayScope->ItemsClear();
    for (const int scope : DayScopes)
        RadioGroupDayScope->ItemsAdd(QString::number(scope));
    RadioGroupDayScope->SetItemIndex(1);

    RadioGroupDefaultRelativeNow->ItemsClear();
    for (std::size_t i = 0; i < RelativeDays.size(); ++i)
        RadioGroupDefaultRelativeNow->ItemsAdd(QString::number(RelativeDays[i])
            + QStringLiteral("  (")
            + QString::fromUtf8(RelativeDayNames[i].data(), qsizetype(RelativeDayNames[i].size()))
            + QStringLiteral(")"));
    RadioGroupDefaultRelativeNow->SetItemIndex(0);
}

void TForm2::FormDestroy(QObject * /*Sender*/)
{
    delete Kalendo1; // leaves the window's children, so the window does not free it again
    Kalendo1 = nullptr;
}

void TForm2::RadioGroupShortDateFormatClick(QObject * /*Sender*/)
{
    const auto i = std::size_t(RadioGroupShortDateFormat->ItemIndex());
    kalendo::DateSettings &settings = kalendo::dateSettings();
    settings.ShortDateFormat = DateFormats.at(i);
    settings.DateSeparator = DateSeparators.at(i);
    Kalendo1->RebuildDateList();
}

void TForm2::CheckBoxDisplayWeekdayClick(QObject * /*Sender*/)
{
    Kalendo1->SetDisplayWeekday(CheckBoxDisplayWeekday->Checked());
    Kalendo1->RebuildDateList();
}

void TForm2::RadioGroupDayScopeClick(QObject * /*Sender*/)
{
    Kalendo1->SetDayScope(DayScopes.at(std::size_t(RadioGroupDayScope->ItemIndex())));
    Kalendo1->RebuildDateList();
}

void TForm2::RadioGroupDefaultRelativeNowClick(QObject * /*Sender*/)
{
    Kalendo1->SetDefaultRelativeToday(
        RelativeDays.at(std::size_t(RadioGroupDefaultRelativeNow->ItemIndex())));
    Kalendo1->RebuildDateList();
}

void TForm2::CheckBoxStyleClick(QObject * /*Sender*/)
{
    if (CheckBoxStyle->Checked()) {
        // The style change alone leaves the list-only field empty: the rebuild
        // shows the default date and the validation takes Date from it.
        Kalendo1->SetStyle(csDropDownList);
        Kalendo1->RebuildDateList();
        Kalendo1->ValidateDateText();
    } else {
        Kalendo1->SetStyle(csDropDown);
    }
}

void TForm2::ButtonCheckClick(QObject * /*Sender*/)
{
    if (Kalendo1->Text().isEmpty()) {
        ShowMessage(QStringLiteral("No Date entered"));
    } else if (!Kalendo1->DateValid()) {
        ShowMessage(QStringLiteral("Date not valid!"));
        FocusControl(Kalendo1);
    } else {
        const kalendo::TDateTime date = Kalendo1->Date();
        const std::string text
            = kalendo::FormatDatePattern(kalendo::dateSettings().ShortDateFormat, date);
        ShowMessage(QStringLiteral("Date entered in TDateTime format:") + LineBreak
            + FloatToStr(date) + LineBreak
            + QStringLiteral("displayed in selected ShortDateFormat:") + LineBreak
            + QString::fromStdString(text));
    }
}

void TForm2::Kalendo1Exit(QObject * /*Sender*/)
{
    // Leaving towards "Exit" never warns, so the window can always be closed.
    const auto *exitButton
        = qobject_cast<const QWidget *>(FindComponent(QStringLiteral("ButtonExit")));
    if (!CheckBoxOnExit->Checked() || (exitButton && exitButton->hasFocus())
        || Kalendo1->DateValid())
        return;
    ShowMessage(QStringLiteral("\"") + Kalendo1->Text() + QStringLiteral("\" is not a valid date!")
        + LineBreak + QStringLiteral("This message appears, because") + LineBreak
        + QStringLiteral("\"immediately check for valid date\"") + LineBreak
        + QStringLiteral("is checked."));
    // Raises when the control cannot take the focus; abandons the focus change
    // that caused the leave.
    FocusControl(Kalendo1);
}

void TForm2::ButtonExitClick(QObject * /*Sender*/)
{
    Close();
}
