#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QList>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One order of study documents, new or edited: promotion, kind (typed to filter the list)
// and number of forms. It stays open with what was typed while a save fails.
class FormularComanda final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormularComanda)
public:
    // Saves the promotion, the kind and the number; throws on failure.
    using Salvare = std::function<QCoro::Task<>(int promotia, int tip, int numarul)>;

    FormularComanda(std::optional<QJsonObject> comanda, QList<QJsonObject> promotii, QList<QJsonObject> tipuri,
                    Salvare salvare, QWidget *parent = nullptr);
    ~FormularComanda() override;

    std::optional<int> promotia() const { return m_promotia; }
    std::optional<int> tip() const { return m_tip; }
    QString eroare() const;

    QCoro::Task<> _ok();

private:
    void _seteazaSalvare(bool salvare);

    QList<QJsonObject> m_tipuri;
    Salvare m_salvare;
    std::optional<int> m_promotia;
    std::optional<int> m_tip;
    bool m_salvareInCurs = false;
    QComboBox *m_promotii = nullptr;
    QLineEdit *m_tipCtrl = nullptr;
    QLineEdit *m_nr = nullptr;
    QLabel *m_eroare = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_salveaza = nullptr;
};
