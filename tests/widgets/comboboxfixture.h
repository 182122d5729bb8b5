// Shared by the combo box tests: a real window with real widgets, shown and
// activated, so that keys and focus take the way they take for a user.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <kalendo/handlerguard.h>
#include <kalendo/tcombobox.h>
#include <memory>

// A window holding two combo boxes, a line edit and a button, in tab order.
struct ComboWindow
{
    QWidget window;
    TComboBox *first = nullptr;
    TComboBox *second = nullptr;
    QLineEdit *edit = nullptr;
    QPushButton *button = nullptr;

    explicit ComboWindow(TComboBoxStyle style = csDropDown)
    {
        window.setObjectName(QStringLiteral("window"));
        auto *layout = new QVBoxLayout(&window);
        first = new TComboBox(&window);
        first->setObjectName(QStringLiteral("first"));
        first->SetStyle(style);
        second = new TComboBox(&window);
        second->setObjectName(QStringLiteral("second"));
        edit = new QLineEdit(&window);
        edit->setObjectName(QStringLiteral("edit"));
        button = new QPushButton(QStringLiteral("Button"), &window);
        button->setObjectName(QStringLiteral("button"));
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(edit);
        layout->addWidget(button);
        window.resize(240, 200);
    }

    // Shows and activates the window and gives `target` the focus; false if
    // the platform did not go along.
    bool showWith(QWidget *target)
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        target->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitFor([target] { return QApplication::focusWidget() == target; });
    }
};

// Collects what the reporter is handed, and puts the previous one back.
struct ReportedErrors
{
    QStringList messages;
    ReportedErrors()
    {
        kalendo::setExceptionReporter([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception &e) {
                messages.append(QString::fromUtf8(e.what()));
            } catch (...) {
                messages.append(QStringLiteral("?"));
            }
        });
    }
    ~ReportedErrors() { kalendo::setExceptionReporter({}); }
};

// The widget that has the focus now: keys are sent there and nowhere else.
inline QWidget *focused()
{
    return QApplication::focusWidget();
}
