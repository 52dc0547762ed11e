#pragma once

#include <QLineEdit>
#include <QStringList>

#include <functional>

class QCompleter;
class QStringListModel;

namespace kit {

// A text field that offers suggestions as the user types, from a function of the text (the
// caller decides the matching and the limit). Picking one emits `ales` with its position in
// the last list offered.
class CampCautare final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CampCautare)
public:
    explicit CampCautare(QWidget *parent = nullptr);

    void setSursa(std::function<QStringList(const QString &)> sursa) { m_sursa = std::move(sursa); }
    const QStringList &sugestii() const { return m_sugestii; }
    // Picks the suggestion at this position, as a click on it would.
    void alege(int pozitie);

Q_SIGNALS:
    void ales(int pozitie, const QString &text);

private:
    void _actualizeaza(const QString &text);

    std::function<QStringList(const QString &)> m_sursa;
    QStringList m_sugestii;
    QStringListModel *m_model = nullptr;
    QCompleter *m_completer = nullptr;
};

} // namespace kit
