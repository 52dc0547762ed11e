#pragma once

#include "core/contracte/clienti_logic.h"

#include <QDialog>
#include <QMap>

#include <optional>

#include <qcoro/qcorotask.h>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace kit {
class GardaModificari;
class TextCrescator;
} // namespace kit

// Adds a client or edits one: the kind's fields (a firm's codes and contact person, a
// person's identity, address and optional professional data), the CNP fill and the save,
// which closes the dialog only once the back office has answered "success" true.
class ClientFormDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClientFormDialog)
public:
    ClientFormDialog(std::optional<Client> client, QWidget *parent);
    ~ClientFormDialog() override;

    contracte::FormularClient formular() const;
    TipPersoana tip() const { return m_tip; }
    void setTip(TipPersoana tip);
    std::optional<QString> dataNastere() const { return m_dataNastere; }
    std::optional<QString> dataEliberare() const { return m_dataEliberare; }
    // The field of a client key ("cnp", "denumire"); null for one shown otherwise.
    QLineEdit *linie(const QString &cheie) const { return m_linii.value(cheie); }
    kit::TextCrescator *text(const QString &cheie) const { return m_texte.value(cheie); }
    bool salveazaAcum() const { return m_salvare; }

    void _autocompleteCnp(const QString &cnp);
    QCoro::Task<> _salveaza();
    QCoro::Task<> _alegeData(bool nastere);

private:
    QLineEdit *_linie(const QString &cheie, const QString &text);
    QWidget *_camp(const QString &eticheta, QWidget *camp, QWidget *parent, QLabel **titlu = nullptr);
    QWidget *_butonData(bool nastere, const QString &eticheta, QWidget *parent);
    void _arataTip();
    void _arataData(bool nastere);

    std::optional<Client> m_client;
    TipPersoana m_tip = TipPersoana::pj;
    std::optional<QString> m_dataNastere;
    std::optional<QString> m_dataEliberare;
    bool m_salvare = false;
    QMap<QString, QLineEdit *> m_linii;
    QMap<QString, kit::TextCrescator *> m_texte;
    QList<QWidget *> m_doarPj;
    QList<QWidget *> m_doarPf;
    QButtonGroup *m_segmente = nullptr;
    QLabel *m_titluNume = nullptr;
    QPushButton *m_butonNastere = nullptr;
    QPushButton *m_butonEliberare = nullptr;
    QComboBox *m_grad = nullptr;
    QLabel *m_eroareOre = nullptr;
    QLabel *m_eroareSalariu = nullptr;
    QLabel *m_eroare = nullptr;
    QPushButton *m_salveaza = nullptr;
    kit::GardaModificari *m_garda = nullptr;
};
