#pragma once

#include "widgets/dialog_salvare.h"

#include <QDialog>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace kit {
class GardaModificari;
class ListaCarduri;
}

namespace incadrare_ui {

// Adds a person to the county's list with the minimum of data; closes with the server's
// record (an existing person's when the CNP is known).
class DialogCadruNou final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogCadruNou)
public:
    DialogCadruNou(int idAn, QJsonObject lookups, const QString &textCautat, QWidget *parent);

    const std::optional<QJsonObject> &rezultat() const { return m_rezultat; }
    QCoro::Task<> _salveazaCadru();
    QString mesajEroare() const;
    QString eroareCnp() const;

private:
    void _redeseneaza();

    int m_idAn;
    QJsonObject m_lookups;
    std::optional<int> m_nivelStudii;
    bool m_seSalveaza = false;
    bool m_inchis = false;   // closed by the user; a late answer is dropped
    std::optional<QJsonObject> m_rezultat;
    QLineEdit *m_nume;
    QLineEdit *m_initiala;
    QLineEdit *m_prenume;
    QLineEdit *m_cnp;
    QLabel *m_eroareCnp;
    QComboBox *m_nivel;
    QLabel *m_eroare;
    QPushButton *m_renunta;
    QPushButton *m_adauga;
};

// One specialisation, added or changed; hands the record back, saves nothing.
class _DialogSpecializare final : public kit::DialogSalvabil
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_DialogSpecializare)
public:
    _DialogSpecializare(const QJsonObject &lookups, std::optional<QJsonObject> rand, QWidget *parent);

    QJsonObject rezultat() const;
    QPushButton *salveaza() const { return m_salveaza; }

private:
    std::optional<QJsonObject> m_rand;
    QLineEdit *m_univ;
    QLineEdit *m_fac;
    QLineEdit *m_spec;
    QLineEdit *m_durata;
    QLineEdit *m_an;
    QComboBox *m_formaInv;
    QComboBox *m_tipInv;
    QPushButton *m_salveaza;
};

// A person's personal data and specialisations, shared by every unit of the county.
class DialogDatePersonale final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogDatePersonale)
public:
    DialogDatePersonale(int idAn, int idCadre, QJsonObject lookups, bool editabil, QWidget *parent);

    // The record as last loaded or saved; none when nothing was loaded.
    std::optional<QJsonObject> rezultat() const;
    QCoro::Task<> _incarca();
    QCoro::Task<> _salveazaDate();
    QCoro::Task<> _dialogSpec(std::optional<QJsonObject> rand);
    QCoro::Task<> _stergeSpec(QJsonObject rand);
    QCoro::Task<> _inchide();
    // The dialog's own question about unsaved changes: true to leave without saving.
    QCoro::Task<bool> _intreabaIesirea();
    // Esc and the window's close button ask what "Închide" asks.
    void reject() override;
    bool modificat() const { return m_modificat; }
    bool seIncarca() const { return m_seIncarca; }
    QString mesajEroare() const;
    QLineEdit *camp(const QString &cheie) const { return m_texte.value(cheie); }
    QComboBox *alegere(const QString &cheie) const { return m_alegeri.value(cheie); }
    const QList<QJsonObject> &specializari() const { return m_specializari; }
    QTabWidget *taburi() const { return m_taburi; }

private:
    void _aplica(const QJsonObject &record);
    // A specialisation write: busy meanwhile, then the list it answers or the error line.
    QCoro::Task<> _scrieSpecializari(std::function<QCoro::Task<QJsonObject>()> apel);
    void _aplicaSpecializari(const QJsonObject &raspuns);
    void _redeseneaza();
    void _deseneazaSpecializari();

    int m_idAn;
    int m_idCadre;
    QJsonObject m_lookups;
    bool m_editabil;
    bool m_seIncarca = true;
    bool m_seSalveaza = false;
    bool m_modificat = false;
    bool m_intreabaInchiderea = false;
    kit::GardaModificari *m_garda = nullptr;
    QJsonObject m_date;
    QList<QJsonObject> m_specializari;
    QHash<QString, QLineEdit *> m_texte;
    QPlainTextEdit *m_observatii = nullptr;
    QHash<QString, QComboBox *> m_alegeri;
    QLabel *m_nume;
    QLabel *m_banner;
    QLabel *m_blocat;
    QLabel *m_eroare;
    QLabel *m_eroareCnp = nullptr;
    QTabWidget *m_taburi;
    QWidget *m_listaSpec = nullptr;
    QVBoxLayout *m_colSpec = nullptr;
    QPushButton *m_adaugaSpec = nullptr;
    QPushButton *m_inchide;
    QPushButton *m_salveaza = nullptr;
    QWidget *m_incarcare;
    QWidget *m_inelSalvare;
};

// The holder chooser of the chair dialog: the county-wide search (350 ms after typing),
// the two fictive posts and the new-person line; with a choice, its card.
class CautaCadruField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CautaCadruField)
    // The teacher chosen, as an editor's guard of unsaved changes reads its fields.
    Q_PROPERTY(QString cadruAles READ cadruAles USER true)
public:
    using LaSchimbare = std::function<void(std::optional<QJsonObject>)>;
    CautaCadruField(int idAn, QJsonObject lookups, std::optional<QJsonObject> selectat, LaSchimbare laSchimbare,
                    QWidget *parent);
    ~CautaCadruField() override;

    void setSelectat(std::optional<QJsonObject> selectat);
    QString cadruAles() const;
    QLineEdit *cautare() const { return m_text; }
    QTimer *temporizator() const { return m_temporizator; }
    const QList<QJsonObject> &gasite() const { return m_gasite; }
    bool arataRezultate() const { return m_arataRezultate; }
    kit::ListaCarduri *listaRezultate() const { return m_listaRezultate; }
    bool seCauta() const { return m_seCauta; }
    QString eroareCautare() const;

    QCoro::Task<> _cauta(QString text);
    QCoro::Task<> _alegePost(bool vacant);
    QCoro::Task<> _adaugaNou();
    QCoro::Task<> _editeazaDate();
    // By value: the hits it is chosen from are cleared before it is handed on.
    void _selecteaza(QJsonObject record);

private:
    void _laScris(const QString &text);
    void _deseneaza();
    void _deseneazaRezultate();

    int m_idAn;
    QJsonObject m_lookups;
    std::optional<QJsonObject> m_selectat;
    LaSchimbare m_laSchimbare;
    QList<QJsonObject> m_gasite;
    bool m_seCauta = false;
    bool m_arataRezultate = false;
    QString m_eroareCautare;
    int m_cerere = 0;
    QTimer *m_temporizator;
    QWidget *m_card;
    QLabel *m_cardIcon;
    QLabel *m_cardNume;
    QLabel *m_cardCnp;
    QToolButton *m_cardEdit;
    QWidget *m_cautarePanou;
    QLineEdit *m_text;
    QAction *m_sterge;
    QWidget *m_inel;
    bool m_cautareAratata = false;
    QPushButton *m_vacant;
    QPushButton *m_rezervat;
    QLabel *m_eroare;
    QWidget *m_rezultate;
    kit::ListaCarduri *m_listaRezultate;
};

} // namespace incadrare_ui
