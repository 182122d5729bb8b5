// The combo box base beside a plain QComboBox: rebuilding the list, heap per
// item, one typed character and a 1 MB paste; TKalendo's RebuildDateList
// beside the same peer. Offscreen, on shown widgets. Build in Release.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <kalendo/tcombobox.h>
#include <kalendo/tkalendo.h>
#include <malloc.h>
#include <memory>

namespace {

struct BulkCombo : TComboBox
{
    using TComboBox::TComboBox;
    using TCustomComboBox::ReplaceItems;
};

// Item texts as the date control writes them, formatted beforehand.
QStringList dateTexts(int count)
{
    static const char *const days[] = { "So", "Mo", "Di", "Mi", "Do", "Fr", "Sa" };
    QStringList texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QDate date = QDate(2024, 3, 5).addDays(i - count / 2);
        texts.append(date.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" (")
            + QLatin1String(days[date.dayOfWeek() % 7]) + QLatin1Char(')'));
    }
    return texts;
}

// A shown, active window holding one widget with the focus.
struct Shown
{
    QWidget window;
    explicit Shown(QWidget *widget)
    {
        auto *layout = new QVBoxLayout(&window);
        widget->setParent(&window);
        layout->addWidget(widget);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        widget->setFocus();
        QCoreApplication::processEvents();
    }
};

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void rebuildQComboBox(benchmark::State &state)
{
    const QStringList texts = dateTexts(static_cast<int>(state.range(0)));
    auto *combo = new QComboBox;
    combo->setEditable(true);
    Shown shown(combo);
    for (auto _ : state) {
        combo->clear();
        combo->addItems(texts);
    }
}

void rebuildOurs(benchmark::State &state)
{
    const QStringList texts = dateTexts(static_cast<int>(state.range(0)));
    auto *combo = new BulkCombo;
    Shown shown(combo);
    for (auto _ : state)
        combo->ReplaceItems(texts);
}

// The bulk path with the selection a date list makes right after it.
void rebuildOursAndSelect(benchmark::State &state)
{
    const QStringList texts = dateTexts(static_cast<int>(state.range(0)));
    auto *combo = new BulkCombo;
    Shown shown(combo);
    const int middle = static_cast<int>(texts.size() / 2);
    for (auto _ : state) {
        combo->ReplaceItems(texts);
        combo->SetItemIndex(middle);
    }
}

void rebuildTKalendo(benchmark::State &state)
{
    auto *kalendo = new TKalendo;
    Shown shown(kalendo);
    kalendo->SetDayScope(static_cast<int>(state.range(0) / 2));
    for (auto _ : state)
        kalendo->RebuildDateList();
}

constexpr int kHeapItems = 10'000;

void heapQComboBox(benchmark::State &state)
{
    const QStringList texts = dateTexts(kHeapItems);
    double perItem = 0;
    for (auto _ : state) {
        QWidget parent;
        auto *combo = new QComboBox(&parent);
        combo->setEditable(true);
        const size_t before = heapInUse();
        combo->addItems(texts);
        perItem = double(heapInUse() - before) / kHeapItems;
    }
    state.counters["bytes_per_item"] = perItem;
}

void heapOurs(benchmark::State &state)
{
    const QStringList texts = dateTexts(kHeapItems);
    double perItem = 0;
    for (auto _ : state) {
        QWidget parent;
        auto *combo = new BulkCombo(&parent);
        combo->ReplaceItems({}); // the window, made before measuring
        const size_t before = heapInUse();
        combo->ReplaceItems(texts);
        perItem = double(heapInUse() - before) / kHeapItems;
    }
    state.counters["bytes_per_item"] = perItem;
}

void heapOursOneByOne(benchmark::State &state)
{
    const QStringList texts = dateTexts(kHeapItems);
    double perItem = 0;
    for (auto _ : state) {
        QWidget parent;
        auto *combo = new BulkCombo(&parent);
        combo->ReplaceItems({});
        const size_t before = heapInUse();
        for (const QString &text : texts)
            combo->ItemsAdd(text);
        perItem = double(heapInUse() - before) / kHeapItems;
    }
    state.counters["bytes_per_item"] = perItem;
}

void heapTKalendo(benchmark::State &state)
{
    double perItem = 0;
    for (auto _ : state) {
        QWidget parent;
        auto *kalendo = new TKalendo(&parent);
        kalendo->SetDayScope(0);
        const size_t before = heapInUse();
        kalendo->SetDayScope(kHeapItems / 2);
        perItem = double(heapInUse() - before) / (kalendo->count() - 1);
    }
    state.counters["bytes_per_item"] = perItem;
}

// One digit typed into the focused field; the text is emptied now and then,
// the same way on both sides, so that it does not grow without end.
template<typename Combo> void typeInto(benchmark::State &state, Combo *combo)
{
    Shown shown(combo);
    QWidget *target = QApplication::focusWidget();
    int typed = 0;
    for (auto _ : state) {
        QTest::keyClick(target, Qt::Key_5);
        if (++typed == 4) {
            typed = 0;
            combo->lineEdit()->clear();
        }
    }
}

void typeQComboBox(benchmark::State &state)
{
    auto *combo = new QComboBox;
    combo->setEditable(true);
    typeInto(state, combo);
}

void typeOurs(benchmark::State &state)
{
    auto *combo = new TComboBox;
    combo->OnKeyPress = [](QObject *, char &) {};
    combo->OnKeyDown = [](QObject *, quint16 &, TShiftState) {};
    typeInto(state, combo);
}

void typeTKalendo(benchmark::State &state)
{
    auto *kalendo = new TKalendo;
    typeInto(state, kalendo);
}

// 1 MB of UTF-8: digits only, or a mix of scripts that the text layout has to
// shape (CJK, Arabic, emoji with a modifier, combining marks).
QString megabyteOf(bool mixed)
{
    constexpr qsizetype kBytes = 1 << 20;
    const QByteArray unit = mixed
        ? QByteArray("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e " // Japanese
                     "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9 " // Arabic
                     "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd " // thumbs up, skin tone
                     "e\xcc\x81"
                     "a\xcc\x88 ") // e and a with combining marks
        : QByteArray("0123456789");
    QByteArray bytes;
    bytes.reserve(kBytes);
    while (bytes.size() + unit.size() <= kBytes)
        bytes += unit;
    return QString::fromUtf8(bytes);
}

// Shift+Insert of 1 MB from the clipboard into the focused field, until the
// window has been laid out and painted and no event is left: what the user
// waits for before the next key. The field is emptied between iterations,
// outside the measured time.
void pasteInto(benchmark::State &state, QComboBox *combo)
{
    Shown shown(combo);
    QWidget *target = QApplication::focusWidget();
    QGuiApplication::clipboard()->setText(megabyteOf(state.range(0) != 0));
    for (auto _ : state) {
        QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
        shown.window.repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        state.counters["pasted"] = double(combo->lineEdit()->text().size());
        combo->lineEdit()->clear();
        shown.window.repaint();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void pasteQComboBox(benchmark::State &state)
{
    auto *combo = new QComboBox;
    combo->setEditable(true);
    pasteInto(state, combo);
}

void pasteTKalendo(benchmark::State &state)
{
    pasteInto(state, new TKalendo);
}

} // namespace

BENCHMARK(rebuildQComboBox)->Name("rebuild/qcombobox")->Arg(15)->Arg(29)->Arg(1001);
BENCHMARK(rebuildOurs)->Name("rebuild/ours")->Arg(15)->Arg(29)->Arg(1001);
BENCHMARK(rebuildOursAndSelect)->Name("rebuild/ours_select")->Arg(15)->Arg(29)->Arg(1001);
BENCHMARK(rebuildTKalendo)->Name("rebuild/tkalendo")->Arg(15)->Arg(29)->Arg(1001);
BENCHMARK(heapQComboBox)->Name("heap/qcombobox")->Iterations(3);
BENCHMARK(heapOurs)->Name("heap/ours")->Iterations(3);
BENCHMARK(heapOursOneByOne)->Name("heap/ours_items_add")->Iterations(3);
BENCHMARK(heapTKalendo)->Name("heap/tkalendo")->Iterations(3);
BENCHMARK(typeQComboBox)->Name("type/qcombobox");
BENCHMARK(typeOurs)->Name("type/ours");
BENCHMARK(typeTKalendo)->Name("type/tkalendo");
// Arg 0: digits, 1: mixed scripts.
BENCHMARK(pasteQComboBox)->Name("paste/qcombobox")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(pasteTKalendo)->Name("paste/tkalendo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
