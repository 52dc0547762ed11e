#pragma once

#include "screens/administrare/administrare_tabs.h"

#include <QDate>
#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace kit {
class SelectorData;
}

// "Mișcări elevi": the class's pupils with their movements and mentions, and the four actions
// (entry, exit, deletion, the mentions editor). After a saved change it reloads and asks the
// screen to reload its class list, so the pupil counts follow.
class TabMiscari final : public TabAdmin
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabMiscari)
public:
    struct Stare
    {
        QList<QJsonObject> elevi;
        QList<QJsonObject> motive;   // fetched once, reused while not empty
        bool loading = false;
    };

    TabMiscari(ContextTab context, std::function<void()> onReincarcaClase, QWidget *parent);
    const Stare &stare() const { return m_stare; }
    kit::ListaCarduri *lista() const { return m_pagina.lista; }

    QCoro::Task<> _load();
    QCoro::Task<> _intrare();
    QCoro::Task<> _iesire(QJsonObject elev);
    QCoro::Task<> _stergeElev(QJsonObject elev);
    QCoro::Task<> _editMentiuni(QJsonObject elev);

private:
    void _redraw();
    QCoro::Task<> _deschide(QDialog *dialog, QString mesajSucces);

    Stare m_stare;
    std::function<void()> m_onReincarcaClase;
    admin_ui::PaginaLista m_pagina;
    QLabel *m_antet = nullptr;
};

// What every dialog of the movements tab does: its own checks before any request, then the
// saving flag, the server's message in the red line under the content (the dialog stays open
// with what was typed), or a positive close. Nothing closes it while it saves.
class DialogMiscare : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogMiscare)
public:
    DialogMiscare(const QString &titlu, const QString &nume, QWidget *parent);

    QCoro::Task<> salveaza();
    bool saving() const { return m_saving; }
    QString eroare() const { return m_eroare; }
    QPushButton *confirma() const { return m_confirma; }
    void reject() override
    {
        if (!m_saving)
            QDialog::reject();
    }

protected:
    // The content goes into m_corp; then the buttons are added.
    void _butoane(const QString &renunta, const QString &confirma, const QColor &fond);
    // An icon before the dialog's title, in the window's title bar too.
    void _iconTitlu(const QString &icon, const QColor &culoare);
    virtual std::optional<QString> _verifica() const { return std::nullopt; }
    virtual QCoro::Task<> _trimite() = 0;
    // Enables the inputs as the saving flag allows; the base handles its own parts.
    virtual void _arata();
    virtual bool _confirmaPermis() const { return true; }

    QVBoxLayout *m_corp = nullptr;

private:
    bool m_saving = false;
    QString m_eroare;
    QString m_textConfirma;
    QLabel *m_eroareLabel = nullptr;
    QLabel *m_iconTitlu = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_confirma = nullptr;
};

// Entry of a pupil into the class.
class DialogIntrare final : public DialogMiscare
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogIntrare)
public:
    DialogIntrare(const ContextTab &context, QWidget *parent);
    QLineEdit *camp(const QString &cheie) const;
    QPlainTextEdit *mentiuni() const { return m_mentiuni; }
    kit::SelectorData *data() const { return m_data; }

private:
    std::optional<QString> _verifica() const override;
    QCoro::Task<> _trimite() override;
    void _arata() override;

    ContextTab m_context;
    QList<std::pair<QString, QLineEdit *>> m_campuri;
    kit::SelectorData *m_data = nullptr;
    QPlainTextEdit *m_mentiuni = nullptr;
};

// A pupil taken out of the class with a reason, a date and mentions.
class DialogIesire final : public DialogMiscare
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogIesire)
public:
    DialogIesire(const QJsonObject &elev, const QList<QJsonObject> &motive, QWidget *parent);
    QComboBox *motiv() const { return m_motiv; }
    QPlainTextEdit *mentiuni() const { return m_mentiuni; }
    kit::SelectorData *data() const { return m_data; }
    std::optional<int> motivAles() const { return m_motivAles; }

private:
    std::optional<QString> _verifica() const override;
    QCoro::Task<> _trimite() override;
    void _arata() override;

    int m_id;
    std::optional<int> m_motivAles;
    QComboBox *m_motiv = nullptr;
    kit::SelectorData *m_data = nullptr;
    QPlainTextEdit *m_mentiuni = nullptr;
};

// The pupil's record deleted for good, once the box is ticked.
class DialogStergere final : public DialogMiscare
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogStergere)
public:
    DialogStergere(const QJsonObject &elev, QWidget *parent);
    QCheckBox *bifa() const { return m_bifa; }

private:
    QCoro::Task<> _trimite() override;
    void _arata() override;
    bool _confirmaPermis() const override;

    int m_id;
    QCheckBox *m_bifa = nullptr;
};

// The movement record and the mentions with their situation markers, in one save, unchecked.
class DialogMentiuni final : public DialogMiscare
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogMentiuni)
public:
    DialogMentiuni(const QJsonObject &elev, const QList<QJsonObject> &motive, QWidget *parent);
    QPlainTextEdit *mentiuni() const { return m_mentiuni; }
    QPushButton *chip(const QString &cuvant) const;
    QPushButton *anuleazaFortarea() const { return m_anuleaza; }
    QComboBox *motiv() const { return m_motiv; }
    QPushButton *stare(int valoare) const;
    kit::SelectorData *dataIntrarii() const { return m_intrare; }
    kit::SelectorData *dataIesirii() const { return m_iesire; }

private:
    QCoro::Task<> _trimite() override;
    void _arata() override;
    void _marcheaza(int marcaj);

    int m_id;
    QPlainTextEdit *m_mentiuni = nullptr;
    QList<QPushButton *> m_chips;
    QPushButton *m_anuleaza = nullptr;
    QButtonGroup *m_stare = nullptr;
    QComboBox *m_motiv = nullptr;
    kit::SelectorData *m_intrare = nullptr;
    kit::SelectorData *m_iesire = nullptr;
};
