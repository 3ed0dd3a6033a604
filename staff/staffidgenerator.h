// The identity card desk: lists the active staff by category, previews a card front and back in one of four designs and prints it.
#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>

class QPrinter;
class QTextEdit;

QT_BEGIN_NAMESPACE
namespace Ui {
class staffidgenerator;
}
QT_END_NAMESPACE

class staffidgenerator : public QWidget
{
    Q_OBJECT

public:
    explicit staffidgenerator(QWidget *parent = nullptr);
    ~staffidgenerator() override;

    // Puts the filter back to "All Categories" and lists the active staff
    // again; the main window calls it before every show.
    void refreshStaffList();

    // The card's rules, as the screen and the printing use them.
    static QString detectCategory(const QString &designation);
    static int designForCategory(const QString &category);
    static QString designColor(int design);
    static QString headerTextColor(int design);
    static QPixmap designThumbnail(int design);
    static QString buildPhotoHtml(const QByteArray &photo, int width, int height, const QString &placeholder);
    static QString buildFrontHtml(int design, const QString &category, const QString &staffName,
                                  const QString &designation, const QString &id, const QString &mobile,
                                  const QString &department, const QString &photoCell,
                                  const QString &institution = QString(), const QString &session = QString());
    static QString buildBackHtml(int design, const QString &dob, const QString &bloodGroup, const QString &email,
                                 const QString &patternCell);
    static QPixmap generateQrPattern(const QString &text, int size);
    static QString pixmapToDataUrl(const QPixmap &pixmap);

public slots:
    void on_btnFetchStaff_clicked();
    void on_tableStaffList_itemSelectionChanged();
    void on_cmbTemplate_currentIndexChanged(int index);
    void on_lstDesigns_currentRowChanged(int currentRow);
    void on_btnSaveDefault_clicked();
    void on_btnZoomIn_clicked();
    void on_btnZoomOut_clicked();
    void on_btnPrintCards_clicked();
    void on_btnPrintPVC_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initDatabase();
    void populateDesignList();
    void loadDefaultTemplate();
    void syncLayoutSelection(int design);
    void showDetectedCategory(const QString &category);
    void renderPreviews();

    // The preview on the current tab page.
    QTextEdit *currentPreview() const;
    // True when the card has been rendered at least once.
    bool hasRenderedCard() const;
    // True when a card is rendered and its texts may be printed; tells the
    // operator why not otherwise.
    bool cardReadyToPrint();
    // The modal print dialog on the printer, under its title; true when accepted.
    bool runPrintDialog(QPrinter *printer, const QString &title);

    Ui::staffidgenerator *ui;
    QSqlDatabase m_db;
    // The last rendered card, as both print buttons print it.
    QString frontHtml;
    QString backHtml;
    // The design of that card: the card page is cut to its shape.
    int renderedDesign = 0;
    // Why the holder's texts on that card may not be printed; empty when
    // they may (IdCardData::textRefusal).
    QString renderedRefusal;
};
