// Seeded Visual Basic source of the kinds a real library holds: standard
// modules, class modules and forms with their designer text, with comment
// blocks, strings holding quotes, conditional compilation, continued lines,
// attribute lines inside routines, declaration lists, arrays, WithEvents,
// Static procedures, one-line bodies and the odd non-ASCII name. Used by the
// benchmark's library generator; the same seed gives the same text.
#pragma once

#include <QString>
#include <QStringList>
#include <random>

namespace vx::bench {

class VbSourceWriter {
public:
    explicit VbSourceWriter(std::uint32_t seed);

    // A whole component of CodeChunks type 1 (form), 2 (module) or 3 (class)
    // named name, with about routines routines; lines end in CR LF.
    QString Component(int type, const QString& name, int routines);
    // A name for an item of the type: modStringTools, clsRecordCache, ...
    QString ItemName(int type);
    // The words that the names of routines and variables are made of: the
    // common ones every item may use, then the domain words of which each
    // item draws its own few, as a real module keeps to its subject.
    static const QStringList& Vocabulary();

private:
    int Pick(int count);
    bool Chance(int percent);
    QString Word();
    QString Identifier();
    QString TypeName();
    QString StringLiteral();
    void Line(const QString& text, int indent = 0);
    void CommentBlock(int indent);
    void Declarations(bool inClass);
    void Routine(bool inClass, bool inForm);
    void Body(int indent, int depth);
    void FormDesigner(const QString& name);
    void Control(int depth, int indent);

    std::mt19937 m_random;
    QStringList m_theme; // this item's domain words
    QString m_text;
    int m_lineNumber = 0;
};

} // namespace vx::bench
