// Not API. The combo box's list: every text in one character buffer, so that
// an item costs its characters and one offset instead of a QStandardItem.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <vector>

class ComboItemModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ComboItemModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    int count() const { return static_cast<int>(m_ends.size()); }
    QString text(int row) const; ///< empty for a row that does not exist
    QStringList texts() const;
    /// The row at which `text` keeps the list sorted (after equal texts).
    int sortedPosition(const QString &text) const;

    void insert(int row, const QString &text);
    /// Appends `texts` in one insertion, then removes the rows that were
    /// there before in one removal (see the .cpp for why in this order).
    void replaceAll(const QStringList &texts);
    void removeAll();
    void sort();

private:
    qsizetype begin(int row) const { return row == 0 ? 0 : m_ends[static_cast<size_t>(row - 1)]; }
    void spliceText(int row, const QString &text);

    QString m_chars;
    std::vector<qsizetype> m_ends; ///< where each row's text ends in m_chars
};
