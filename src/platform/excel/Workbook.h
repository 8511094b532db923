#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace xlsx {

class Worksheet;

/// An Excel workbook file (.xlsx) opened for changing some of its sheets. Parts that are not changed
/// (other sheets, themes, pictures, defined names) are written back byte for byte.
///
/// Sheets are numbered from 0 in the order the workbook lists them. Every refusal (a legacy .xls file, a
/// damaged file, a sheet name the spreadsheet would not take, a failed save) is a plat::PlatformError whose
/// description can be shown to the user as it is.
class Workbook
{
public:
    /// Opens the workbook at `path`, or starts a new one with a single sheet "Sheet1" when no file is there;
    /// nothing is written before save().
    static Workbook openOrCreate(const QString &path);

    Workbook(Workbook &&) noexcept;
    Workbook &operator=(Workbook &&) noexcept;
    ~Workbook();

    QString path() const;
    /// True until a workbook that did not exist yet has been saved.
    bool isNew() const;

    QStringList sheetNames() const;
    /// The worksheet whose name equals `name` exactly (letter case counts), or -1.
    int findSheetExact(const QString &name) const;
    /// Adds an empty worksheet after the last sheet and returns its number. Refused: a name that equals an
    /// existing one in any letter case, an empty name, more than 31 characters, the characters : \ / ? * [ ]
    /// and control characters, or a leading or trailing apostrophe.
    int addSheetLast(const QString &name);
    Worksheet &sheet(int index);

    /// The sheet the workbook opens with; it is made visible too.
    void setActiveSheet(int index);
    void showSheet(int index);
    /// Makes the workbook's first window visible when the file keeps it hidden.
    void showFirstWindow();

    /// Writes the whole workbook to a temporary file beside the target and renames it over the target, so a
    /// failed save leaves the former file as it was. Formula results the workbook keeps in its calculation
    /// chain are dropped when cells holding formulas were cleared; the spreadsheet rebuilds the chain.
    /// When a worksheet was changed, the results kept beside every sheet's formulas are dropped and the
    /// workbook asks to be computed in full when it is opened, since any formula may read the change.
    void save();

    /// The reason a sheet name is refused next to the existing names, or "" when it is accepted.
    static QString sheetNameProblem(const QString &name, const QStringList &existing);

private:
    Workbook();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace xlsx
