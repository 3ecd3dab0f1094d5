// VxJetReader: reads one Jet file through libmdb and writes what it finds on
// standard output in the form of JetProtocol.h. It runs as a child of the
// program that asked, because libmdb trusts the file: a damaged page can make
// it read out of bounds or exit, and that must end this process, not the
// caller.
//
//   VxJetReader tables FILE          the user tables and their columns
//   VxJetReader rows FILE TABLE      the same for one table, then its rows
//
// Rows are walked here rather than through mdb_fetch_row, which skips a row
// it cannot take apart and ends a table quietly at a page it cannot read:
// both would lose rows without a word.
#include "JetProtocol.h"

#include <mdbtools.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace vx::dao::jet;

constexpr int RowOffsetMask = 0x1fff;
constexpr int DeletedRowFlag = 0x4000;
constexpr int NumericSize = 17; // a decimal's sign byte and its 128-bit magnitude
std::FILE* Out = nullptr; // the stream to the caller

constexpr rlim_t MemoryLimit = rlim_t { 128 } << 20;

void Put(protocol::Tag tag, const void* data = nullptr, std::size_t length = 0)
{
    const auto size = static_cast<std::uint32_t>(length);
    const unsigned char header[5] = { static_cast<unsigned char>(tag), static_cast<unsigned char>(size),
        static_cast<unsigned char>(size >> 8), static_cast<unsigned char>(size >> 16),
        static_cast<unsigned char>(size >> 24) };
    std::fwrite(header, 1, sizeof header, Out);
    if (length != 0)
        std::fwrite(data, 1, length, Out);
    if (std::ferror(Out))
        std::_Exit(3); // the caller has gone away
}

[[noreturn]] void Fail(const std::string& what)
{
    Put(protocol::Tag::Failure, what.data(), what.size());
    std::fflush(Out);
    std::_Exit(2);
}

void Append16(std::string& out, unsigned value)
{
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}

void Append32(std::string& out, std::uint32_t value)
{
    Append16(out, value & 0xffff);
    Append16(out, value >> 16);
}

std::uint32_t Get32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

class Reader {
public:
    explicit Reader(const char* path)
    {
        struct stat info { };
        if (::stat(path, &info) != 0)
            Fail("the file cannot be found");
        m_fileSize = static_cast<std::uint64_t>(info.st_size);
        m_mdb = mdb_open(path, MDB_NOFLAGS);
        if (m_mdb == nullptr)
            Fail("the file is not a Jet database, or its first page is damaged");
        // libmdb passes over catalogue rows it cannot read, which would hide
        // whole tables: the count the catalogue table gives must match.
        if (mdb_read_catalog(m_mdb, MDB_ANY) == nullptr)
            Fail("the list of tables cannot be read");
        MdbTableDef* catalogue = mdb_read_table_by_name(m_mdb, const_cast<gchar*>("MSysObjects"), MDB_ANY);
        if (catalogue == nullptr || catalogue->num_rows != m_mdb->num_catalog)
            Fail("the list of tables is damaged");
        mdb_free_tabledef(catalogue);
        std::string payload;
        payload.push_back(m_mdb->f->jet_version == MDB_VER_JET3 ? 3 : 4);
        Append16(payload, m_mdb->f->code_page);
        Put(protocol::Tag::Database, payload.data(), payload.size());
    }

    ~Reader() { mdb_close(m_mdb); }

    template <typename Visit> void ForEachUserTable(Visit visit)
    {
        for (unsigned i = 0; i < m_mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
            if (mdb_is_user_table(entry))
                visit(entry);
        }
    }

    MdbTableDef* OpenTable(MdbCatalogEntry* entry)
    {
        MdbTableDef* table = mdb_read_table(entry);
        const std::string damaged
            = std::string("the definition of table '") + entry->object_name + "' is damaged";
        if (table == nullptr || mdb_read_columns(table) == nullptr || table->num_cols > MDB_MAX_COLS)
            Fail(damaged);
        // A definition runs on over several pages; libmdb takes a wiped one
        // as names of nothing.
        for (unsigned i = 0; i < table->num_cols; ++i) {
            const char* name = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i))->name;
            if (name[0] == '\0')
                Fail(damaged);
            for (unsigned j = 0; j < i; ++j)
                if (g_ascii_strcasecmp(
                        name, static_cast<MdbColumn*>(g_ptr_array_index(table->columns, j))->name)
                    == 0)
                    Fail(damaged);
        }
        return table;
    }

    void PutTable(MdbTableDef* table)
    {
        std::string payload;
        Append32(payload, table->num_rows);
        Append16(payload, table->num_cols);
        payload += table->name;
        Put(protocol::Tag::Table, payload.data(), payload.size());
        for (unsigned i = 0; i < table->num_cols; ++i) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            payload.clear();
            payload.push_back(static_cast<char>(column->col_type));
            Append16(payload, static_cast<unsigned>(column->col_size));
            payload.push_back(static_cast<char>((column->is_long_auto ? protocol::AutoNumber : 0)
                | (column->is_fixed ? protocol::FixedLength : 0)));
            payload.push_back(static_cast<char>(column->col_prec));
            payload.push_back(static_cast<char>(column->col_scale));
            payload += column->name;
            Put(protocol::Tag::Column, payload.data(), payload.size());
        }
    }

    void PutRows(MdbTableDef* table)
    {
        const std::string name = table->name;
        const auto pageSize = static_cast<std::size_t>(m_mdb->fmt->pg_size);
        std::vector<MdbField> fields(MDB_MAX_COLS);
        std::vector<int> fieldOfColumn(table->num_cols);
        std::uint64_t count = 0;
        mdb_rewind_table(table);
        while (mdb_read_next_dpg(table) != 0) {
            const unsigned page = table->cur_phys_pg;
            const int rows = mdb_get_int16(m_mdb->pg_buf, m_mdb->fmt->row_count_offset);
            for (int row = 0; row < rows; ++row) {
                int start = 0;
                std::size_t size = 0;
                if (mdb_find_row(m_mdb, row, &start, &size) != 0)
                    Fail(Where(name, page, row) + " is damaged");
                if ((start & DeletedRowFlag) != 0)
                    continue;
                start &= RowOffsetMask;
                if (mdb_crack_row(table, start, size, fields.data()) == 0)
                    Fail(Where(name, page, row) + " cannot be taken apart");
                for (unsigned i = 0; i < table->num_cols; ++i) {
                    const int column = fields[i].colnum;
                    if (column < 0 || static_cast<unsigned>(column) >= table->num_cols)
                        Fail(Where(name, page, row) + " names a column that does not exist");
                    fieldOfColumn[column] = static_cast<int>(i);
                }
                Put(protocol::Tag::Row);
                for (unsigned c = 0; c < table->num_cols; ++c) {
                    auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
                    const MdbField& field = fields[fieldOfColumn[c]];
                    // libmdb takes a field's length from offsets in the row
                    // and checks none of them: a damaged row gives lengths
                    // below zero and fields past the end of the page.
                    if (field.is_null == 0 && field.siz < 0)
                        Fail(FieldWhere(column, name, page, row) + " is damaged: its length is "
                            + std::to_string(field.siz) + " bytes");
                    if (field.is_null == 0 && field.siz > 0
                        && (field.start < 0
                            || static_cast<std::size_t>(field.start) + static_cast<std::size_t>(field.siz)
                                > pageSize))
                        Fail(FieldWhere(column, name, page, row) + " points outside its page");
                    PutField(name, page, row, column, field);
                }
                ++count;
            }
        }
        if (count != table->num_rows)
            Fail("the table '" + name + "' is damaged: " + std::to_string(count) + " of its "
                + std::to_string(table->num_rows) + " rows could be read");
    }

private:
    static std::string Where(const std::string& table, unsigned page, int row)
    {
        return "row " + std::to_string(row) + " on page " + std::to_string(page) + " of table '" + table
            + "'";
    }

    static std::string FieldWhere(const MdbColumn* column, const std::string& table, unsigned page, int row)
    {
        return "the field '" + std::string(column->name) + "' of " + Where(table, page, row);
    }

    void PutField(const std::string& table, unsigned page, int row, MdbColumn* column, const MdbField& field)
    {
        if (column->col_type == MDB_BOOL) {
            // A yes/no field has no bytes: the null bit is its value.
            const char value = field.is_null ? 0 : 1;
            Put(protocol::Tag::Value, &value, 1);
            return;
        }
        if (field.is_null) {
            Put(protocol::Tag::Null);
            return;
        }
        const unsigned char* bytes = m_mdb->pg_buf + field.start;
        if (field.siz == 0) {
            // "" in a text or memo field, and nothing in a binary one: not Null.
            Put(protocol::Tag::Value);
            return;
        }
        switch (column->col_type) {
        case MDB_MEMO:
        case MDB_OLE:
            PutLongValue(table, page, row, column, bytes, static_cast<std::size_t>(field.siz));
            return;
        case MDB_NUMERIC: {
            // libmdb reads a sign byte and sixteen digit bytes wherever the
            // field starts, whatever its length.
            if (field.siz != NumericSize)
                Fail(FieldWhere(column, table, page, row) + " is damaged: a decimal of "
                    + std::to_string(field.siz) + " bytes");
            char* text = mdb_numeric_to_string(m_mdb, field.start, column->col_scale, column->col_prec);
            Put(protocol::Tag::Value, text, std::strlen(text));
            g_free(text);
            return;
        }
        default:
            Put(protocol::Tag::Value, bytes, static_cast<std::size_t>(field.siz));
        }
    }

    // A memo or long binary: a 12-byte head in the row, then the bytes in the
    // row itself, in one row elsewhere, or in a chain of rows on other pages.
    void PutLongValue(const std::string& table, unsigned page, int row, MdbColumn* column,
        const unsigned char* head, std::size_t size)
    {
        const std::string where = FieldWhere(column, table, page, row);
        if (size < MDB_MEMO_OVERHEAD)
            Fail(where + " is damaged");
        unsigned char copy[MDB_MEMO_OVERHEAD];
        std::memcpy(copy, head, sizeof copy);
        const std::uint32_t word = Get32(copy);
        const std::uint32_t declared = word & 0x3fffffff;
        std::uint32_t pageRow = Get32(copy + 4);
        std::uint64_t total = 0;
        std::string length;
        Append32(length, declared);
        Put(protocol::Tag::LongBegin, length.data(), length.size());
        if ((word & 0x80000000u) != 0) {
            total = size - MDB_MEMO_OVERHEAD;
            Put(protocol::Tag::LongPart, head + MDB_MEMO_OVERHEAD, total);
        } else if ((word & 0x40000000u) != 0) {
            std::size_t length = 0;
            const unsigned char* data = LongValueRow(pageRow, &length, where);
            total = length;
            Put(protocol::Tag::LongPart, data, length);
        } else if ((word & 0xff000000u) == 0) {
            // Each link names the next; a damaged chain may loop, and no value
            // can have more links than the file has pages.
            const std::uint64_t maxLinks = m_fileSize / m_mdb->fmt->pg_size + 1;
            for (std::uint64_t links = 0; pageRow != 0; ++links) {
                if (links >= maxLinks)
                    Fail(where + " is damaged: its pages form a loop");
                std::size_t length = 0;
                const unsigned char* data = LongValueRow(pageRow, &length, where);
                if (length < 4)
                    Fail(where + " is damaged");
                pageRow = Get32(data);
                total += length - 4;
                if (total > declared)
                    Fail(where + " is damaged: it is longer than it says");
                Put(protocol::Tag::LongPart, data + 4, length - 4);
            }
        } else {
            Fail(where + " has a form that cannot be read");
        }
        if (total != declared)
            Fail(where + " is damaged: " + std::to_string(total) + " of its " + std::to_string(declared)
                + " bytes could be read");
        Put(protocol::Tag::LongEnd);
    }

    const unsigned char* LongValueRow(std::uint32_t pageRow, std::size_t* length, const std::string& where)
    {
        void* buffer = nullptr;
        int start = 0;
        if (mdb_find_pg_row(m_mdb, static_cast<int>(pageRow), &buffer, &start, length) != 0)
            Fail(where + " is damaged: a page it points to cannot be read");
        start &= RowOffsetMask;
        if (static_cast<std::size_t>(start) + *length > static_cast<std::size_t>(m_mdb->fmt->pg_size))
            Fail(where + " is damaged: it points outside a page");
        return static_cast<const unsigned char*>(buffer) + start;
    }

    std::uint64_t m_fileSize = 0;
    MdbHandle* m_mdb = nullptr;
};

} // namespace

#ifdef VX_CHECKED_READER
// The checked build's reports reach the caller with the rest of what this
// program says on its error output; leaks of a process this short-lived are
// of no account there.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
#endif

int main(int argc, char** argv)
{
    // A damaged length can make libmdb allocate without end; better to fail
    // at once than to take the machine's memory first. Values are streamed,
    // so no sound file needs more than a little.
    // The address sanitizer reserves far more address space than that.
#ifndef __SANITIZE_ADDRESS__
    const rlimit memory { MemoryLimit, MemoryLimit };
    ::setrlimit(RLIMIT_AS, &memory);
#endif

    // libmdb prints some of its complaints on standard output: the stream
    // gets a descriptor of its own, and standard output becomes errors.
    const int stream = ::dup(STDOUT_FILENO);
    if (stream < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return 3;
    Out = ::fdopen(stream, "wb");
    if (Out == nullptr)
        return 3;
    static char buffer[1 << 16];
    std::setvbuf(Out, buffer, _IOFBF, sizeof buffer);
    std::fwrite(protocol::Magic.data(), 1, protocol::Magic.size(), Out);

    // These would change how libmdb spells names or make it print debug
    // output; this program relies on its plain behaviour.
    for (const char* name : { "MDBICONV", "MDB_JET3_CHARSET", "MDBOPTS" })
        ::unsetenv(name);

    const std::string mode = argc >= 3 ? argv[1] : "";
    if (!(mode == "tables" && argc == 3) && !(mode == "rows" && argc == 4))
        Fail("usage: VxJetReader tables FILE | rows FILE TABLE");

    Reader reader(argv[2]);
    bool found = false;
    reader.ForEachUserTable([&](MdbCatalogEntry* entry) {
        if (mode == "rows" && std::strcmp(entry->object_name, argv[3]) != 0)
            return;
        found = true;
        MdbTableDef* table = reader.OpenTable(entry);
        reader.PutTable(table);
        if (mode == "rows")
            reader.PutRows(table);
        mdb_free_tabledef(table);
    });
    if (mode == "rows" && !found)
        Fail(std::string("the table '") + argv[3] + "' does not exist");
    Put(protocol::Tag::End);
    return std::fflush(Out) != 0 || std::ferror(Out) ? 3 : 0;
}
