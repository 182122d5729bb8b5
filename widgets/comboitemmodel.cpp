/*
 * Keeps a flat list of texts as one run of characters plus the offset at which each row ends; a
 * row starts where the one before it ends. The rows "ab", "" and "cde" are stored as "abcde" with
 * the ends 2, 2, 5. The ends therefore never decrease, and the last one equals the length of the
 * buffer. Each change has to update both members and shift the ends behind the edited place,
 * between the model's begin and end notifications where rows come or go.
 */
#include "comboitemmodel.h"

#include <algorithm>
#include <numeric>

ComboItemModel::ComboItemModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

int ComboItemModel::rowCount(const QModelIndex &parent) const
{
    // Items have no children; a valid parent must report 0 rows or a view would take the list for
    // a tree.
    return parent.isValid() ? 0 : count();
}

QString ComboItemModel::text(int row) const
{
    if (row < 0 || row >= count())
        return {};
    const qsizetype from = begin(row);
    return m_chars.mid(from, m_ends[static_cast<size_t>(row)] - from);
}

QStringList ComboItemModel::texts() const
{
    QStringList result;
    result.reserve(count());
    for (int row = 0; row < count(); ++row)
        result.append(text(row));
    return result;
}

QVariant ComboItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text(index.row());
    return {};
}

// The row must exist, which setData() checks first. The row's own end and all later ones move by
// the difference in length: with ends 2, 2, 5, writing "wxyz" to row 0 gives a delta of 2 and ends
// 4, 4, 7.
void ComboItemModel::spliceText(int row, const QString &text)
{
    const qsizetype from = begin(row);
    const qsizetype oldLength = m_ends[static_cast<size_t>(row)] - from;
    m_chars.replace(from, oldLength, text);
    const qsizetype delta = text.size() - oldLength;
    if (delta != 0) {
        for (auto it = m_ends.begin() + row; it != m_ends.end(); ++it)
            *it += delta;
    }
}

bool ComboItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= count()
        || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    spliceText(index.row(), value.toString());
    // Both roles read the same text, so a write through either one changes both.
    Q_EMIT dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
    return true;
}

bool ComboItemModel::insertRows(int row, int rows, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > count() || rows <= 0)
        return false;
    beginInsertRows({}, row, row + rows - 1);
    // New rows are empty: each ends where it starts, so no character moves and later ends stay
    // valid. Two rows inserted at 1 into ends 2, 5 give 2, 2, 2, 5.
    const qsizetype at = begin(row);
    m_ends.insert(m_ends.begin() + row, static_cast<size_t>(rows), at);
    endInsertRows();
    return true;
}

bool ComboItemModel::removeRows(int row, int rows, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || rows <= 0 || row + rows > count())
        return false;
    beginRemoveRows({}, row, row + rows - 1);
    const qsizetype from = begin(row);
    // Has to be read before the erase below drops this entry. Removing rows 0 and 1 from ends 2,
    // 2, 5 cuts characters 0 to 2 and leaves the single end 3.
    const qsizetype to = m_ends[static_cast<size_t>(row + rows - 1)];
    m_chars.remove(from, to - from);
    m_ends.erase(m_ends.begin() + row, m_ends.begin() + row + rows);
    for (auto it = m_ends.begin() + row; it != m_ends.end(); ++it)
        *it -= to - from;
    endRemoveRows();
    return true;
}

// Binary search for the first row greater than the text. It relies on the list being in the
// case-insensitive order of sort(): in "Apple", "pear", "Pear", "zoo", the text "PEAR" gets
// position 3.
int ComboItemModel::sortedPosition(const QString &text) const
{
    int low = 0;
    int high = count();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (QString::compare(this->text(mid), text, Qt::CaseInsensitive) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

void ComboItemModel::insert(int row, const QString &text)
{
    row = std::clamp(row, 0, count());
    beginInsertRows({}, row, row);
    const qsizetype at = begin(row);
    m_chars.insert(at, text);
    m_ends.insert(m_ends.begin() + row, at + text.size());
    // Starts one past the new row, whose end already includes its own length.
    for (auto it = m_ends.begin() + row + 1; it != m_ends.end(); ++it)
        *it += text.size();
    endInsertRows();
}

void ComboItemModel::replaceAll(const QStringList &texts)
{
    // QComboBox selects the first row when rows arrive in an empty list. The
    // new rows are therefore appended behind the old ones and the old ones
    // removed afterwards: the combo sees neither an empty list filling up nor
    // a model reset (which empties its edit text).
    const int old = count();
    // An empty insertion would announce a last row before the first, so with no texts only the
    // removal below runs.
    if (!texts.isEmpty()) {
        qsizetype total = m_chars.size();
        for (const QString &text : texts)
            total += text.size();
        beginInsertRows({}, old, old + static_cast<int>(texts.size()) - 1);
        m_chars.reserve(total);
        m_ends.reserve(m_ends.size() + static_cast<size_t>(texts.size()));
        for (const QString &text : texts) {
            m_chars.append(text);
            m_ends.push_back(m_chars.size());
        }
        endInsertRows();
    }
    // Also shifts the appended rows to the front of the buffer: old "ab" with new "x" and "yz" has
    // ends 2, 3, 5 and is left with 1, 3.
    if (old > 0)
        removeRows(0, old);
    m_chars.squeeze();
    m_ends.shrink_to_fit();
}

void ComboItemModel::removeAll()
{
    if (count() == 0)
        return;
    removeRows(0, count());
    m_chars = QString();
    m_ends = {};
}

void ComboItemModel::sort()
{
    if (count() < 2)
        return;
    // Sorts a copy, because rows of different lengths cannot be swapped inside the shared buffer.
    // The sort is stable, so texts that differ only in case keep their order.
    QStringList all = texts();
    std::stable_sort(all.begin(), all.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the signal above, since views may create persistent indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    m_chars.clear();
    m_ends.clear();
    for (const QString &text : std::as_const(all)) {
        m_chars.append(text);
        m_ends.push_back(m_chars.size());
    }
    // The sort gives no mapping for the persistent indexes; the owner
    // re-selects by text.
    QModelIndexList after;
    // Every old index is mapped to an invalid one; left alone, it would keep its row number and
    // silently point at another text.
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(QModelIndex());
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
