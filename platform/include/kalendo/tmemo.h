// TMemo: a multi-line text box, here always read-only: the arrow pointer over
// the text, word wrap at word boundaries, a vertical scroll bar always shown,
// none horizontal. Typing, pasting and deleting change nothing; selecting
// (mouse and keyboard), copying and scrolling work. A tab stop.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <kalendo/thint.h>
#include <memory>

class TMemo : public QPlainTextEdit, public THintProperties<TMemo>
{
    Q_OBJECT
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    /// The owner is the Qt parent and owns the memo.
    explicit TMemo(QWidget *owner = nullptr);
    ~TMemo() override;

    /// The text, one entry per line. The layout may give it as plainText too.
    QStringList Lines() const;
    void SetLines(const QStringList &lines);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Private;
    const std::unique_ptr<Private> d;
};
