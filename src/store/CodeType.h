// The item types a code database stores in CodeChunks.Type, written once for
// the store, the exchange and everything that shows items.
#pragma once

namespace vx::store {

// The item type stored in CodeChunks.Type.
namespace CodeType {
inline constexpr int Generic = 0;
inline constexpr int Form = 1;
inline constexpr int Module = 2;
inline constexpr int ClassModule = 3;
inline constexpr int UserControl = 4;
inline constexpr int UserDocument = 5;
inline constexpr int Designer = 6;
inline constexpr int PropertyPage = 7;
inline constexpr int AspPage = 8;
inline constexpr int JScript = 9;
inline constexpr int VBScript = 10;
inline constexpr int WebPage = 11;
inline constexpr int Document = 71;
} // namespace CodeType

// Web items are shown as plain text: never coloured, no routine table.
constexpr bool IsWebItem(int type)
{
    return type >= CodeType::AspPage && type <= CodeType::WebPage;
}

} // namespace vx::store
