/*
 * Checks the exact text XmlDoc writes and what its lookups return when such text, or hand-written
 * text, is read back. Writing goes through XmlElement handles, and ToString or SaveFile puts out
 * the result with one tag per line. Reading goes the other way: LoadString or LoadFile makes a
 * flat list of tokens with levels, GetRoot and FindChildren give XmlRange values over it, and the
 * Get calls search inside such a range. A lookup that finds nothing answers false and leaves the
 * output alone, while a second root or a text too short to have one raises Err. The last test
 * covers the free number formatting functions.
 */
#include "model/XmlDoc.h"
#include "platform/Err.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// Both directions depend on this line: ToString starts with it, and on loading it is dropped
// because its token holds "version", so it does not count among the tokens or levels.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";

// A photo document of the usual shape: a picture element and an "Object".
std::string PhotoDocument()
{
    XmlDoc doc;
    XmlElement root = doc.CreateRoot("name");
    XmlElement picture = doc.AddElement(root, "BmpRect");
    doc.AddString(picture, "name", "p1.jpg");
    doc.AddInt(picture, "rotCount", 0);
    XmlElement object = doc.AddElement(root, "Object");
    doc.SetAttribute(object, "type", "Orientir");
    doc.AddInt(object, "orientNumber", 1);
    XmlElement a = doc.AddElement(object, "A");
    doc.AddDoubleFixed(a, "x", 10.0, 6);
    return doc.ToString();
}

std::string TempPath(const std::string& name) { return std::string(TESTS_BINARY_DIR) + "/" + name; }

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}

TEST(XmlDoc, WritesDeclarationAndOneTagPerLine)
{
    XmlDoc doc;
    XmlElement root = doc.CreateRoot("name");
    EXPECT_EQ(doc.ToString(), kDeclaration + "<name>\n</name>\n");

    XmlElement picture = doc.AddElement(root, "BmpRect");
    doc.AddInt(picture, "rotCount", 1);
    EXPECT_EQ(doc.ToString(), kDeclaration + "<name>\n<BmpRect>\n<rotCount>1</rotCount>\n</BmpRect>\n</name>\n");
}

TEST(XmlDoc, WritesEachLeafKind)
{
    XmlDoc doc;
    XmlElement root = doc.CreateRoot("r");
    doc.AddDouble(root, "d1", 2.0);
    // General format keeps six significant digits: 12.3456789 becomes 12.3457, 1500000 has a
    // decimal exponent of 6 and turns into 1.5e+06, and 0.00001 with exponent -5 turns into 1e-05.
    doc.AddDouble(root, "d2", 12.3456789);
    doc.AddDouble(root, "d3", 1500000.0);
    doc.AddDouble(root, "d4", 0.00001);
    doc.AddFloat(root, "f", 0.0166f);
    doc.AddDoubleFixed(root, "fx6", 12.5, 6);
    doc.AddDoubleFixed(root, "fx0", 3.0, 0);
    doc.AddInt(root, "i", -3);
    doc.AddUInt(root, "u", 4294967295u);
    doc.AddUInt64(root, "u64", 18446744073709551615ull);
    doc.AddBool(root, "b1", true);
    doc.AddBool(root, "b0", false);
    doc.AddString(root, "s", "p 1.jpg");
    doc.AddText(root, "t", "text");
    // The explicit length of 12 keeps the NUL and "after" in the std::string; without it the
    // string would already end at "before" and the cut made by AddCString would go untested.
    doc.AddCString(root, "c", std::string("before\0after", 12));
    EXPECT_EQ(doc.ToString(),
              kDeclaration
                  + "<r>\n"
                    "<d1>2</d1>\n"
                    "<d2>12.3457</d2>\n"
                    "<d3>1.5e+06</d3>\n"
                    "<d4>1e-05</d4>\n"
                    "<f>0.0166</f>\n"
                    "<fx6>12.500000</fx6>\n"
                    "<fx0>3.</fx0>\n"
                    "<i>-3</i>\n"
                    "<u>4294967295</u>\n"
                    "<u64>18446744073709551615</u64>\n"
                    "<b1>1</b1>\n"
                    "<b0>0</b0>\n"
                    "<s>p 1.jpg</s>\n"
                    "<t>text</t>\n"
                    "<c>before</c>\n"
                    "</r>\n");
}

// SetAttribute works on the line just before the element's closing line, whatever that line is. It
// reaches the element's own opening tag only while the element has no children, so callers have to
// set attributes before adding content.
TEST(XmlDoc, AttributeLandsOnTheLineBeforeTheClosingLine)
{
    XmlDoc doc;
    XmlElement root = doc.CreateRoot("name");
    XmlElement object = doc.AddElement(root, "Object");
    doc.SetAttribute(object, "type", "MapNode");
    doc.AddInt(object, "nomer", 5);
    // Set too late: it goes into the last child's line, as stored files have it.
    doc.SetAttribute(object, "late", "1");
    XmlElement inner = doc.AddElement(object, "A");
    doc.AddInt(inner, "x", 1);
    doc.SetAttribute(object, "after", "2");
    EXPECT_EQ(doc.ToString(),
              kDeclaration
                  + "<name>\n"
                    "<Object type=\"MapNode\">\n"
                    "<nomer late=\"1\">5</nomer>\n"
                    "<A>\n"
                    "<x>1</x>\n"
                    "</A after=\"2\">\n"
                    "</Object>\n"
                    "</name>\n");
}

TEST(XmlDoc, SecondRootRaisesUntilCleared)
{
    XmlDoc doc;
    doc.CreateRoot("a");
    try
    {
        doc.CreateRoot("b");
        FAIL() << "no Err";
    }
    catch (const Err& e)
    {
        EXPECT_EQ(e.Message(), "Root already exist");
    }
    EXPECT_EQ(doc.ToString(), kDeclaration + "<a>\n</a>\n");
    doc.Clear();
    EXPECT_FALSE(doc.root.IsValid());
    doc.CreateRoot("b");
    EXPECT_EQ(doc.ToString(), kDeclaration + "<b>\n</b>\n");
}

// Text is split after each ">", so a leaf gives two tokens, the opening tag and the value together
// with its closing tag, and both carry the leaf's level. An element's opening and closing tags
// share a level, with its content one deeper. Line ends and the declaration are not in the list.
TEST(XmlDoc, TokensCarryTheirLevels)
{
    XmlDoc doc;
    doc.LoadString(PhotoDocument());
    const std::pair<const char*, int> expected[] = {
        {"<name>", 0},
        {"<BmpRect>", 1},
        {"<name>", 2},
        {"p1.jpg</name>", 2},
        {"<rotCount>", 2},
        {"0</rotCount>", 2},
        {"</BmpRect>", 1},
        {"<Object type=\"Orientir\">", 1},
        {"<orientNumber>", 2},
        {"1</orientNumber>", 2},
        {"<A>", 2},
        {"<x>", 3},
        {"10.000000</x>", 3},
        {"</A>", 2},
        {"</Object>", 1},
        {"</name>", 0},
    };
    const auto& tokens = doc.Tokens();
    // Has to stop the test on a mismatch: the loop below indexes expected by the token count and
    // could run past its end.
    ASSERT_EQ(tokens.size(), std::size(expected));
    for (std::size_t i = 0; i < tokens.size(); ++i)
    {
        EXPECT_EQ(tokens[i].text, expected[i].first) << i;
        EXPECT_EQ(tokens[i].depth, expected[i].second) << i;
    }
}

TEST(XmlDoc, RoundTripOfNestedElementsAttributesAndLeaves)
{
    XmlDoc doc;
    doc.LoadString(PhotoDocument());
    XmlRange root = doc.GetRoot();

    std::vector<XmlRange> pictures = doc.FindChildren(root, "BmpRect");
    ASSERT_EQ(pictures.size(), 1u);
    std::string name;
    EXPECT_TRUE(doc.GetString(pictures[0], "name", name));
    EXPECT_EQ(name, "p1.jpg");

    std::vector<XmlRange> objects = doc.FindChildren(root, "Object");
    ASSERT_EQ(objects.size(), 1u);
    std::string type;
    EXPECT_TRUE(doc.GetAttribute(objects[0], "type", type));
    EXPECT_EQ(type, "Orientir");
    double number = 0;
    EXPECT_TRUE(doc.GetDouble(objects[0], "orientNumber", number));
    EXPECT_EQ(number, 1.0);

    std::vector<XmlRange> a = doc.FindChildren(objects[0], "A");
    ASSERT_EQ(a.size(), 1u);
    double x = 0;
    EXPECT_TRUE(doc.GetDouble(a[0], "x", x));
    EXPECT_EQ(x, 10.0);
}

TEST(XmlDoc, ValueLookupsSeeOnlyDirectLeavesByExactKey)
{
    XmlDoc doc;
    doc.LoadString(kDeclaration
                   + "<r>\n<xx>1</xx>\n<x>2.5</x>\n<x>7</x>\n<str2></str2>\n<E>\n<deep>3</deep>\n</E>\n</r>\n");
    XmlRange root = doc.GetRoot();
    double value = -1;
    EXPECT_TRUE(doc.GetDouble(root, "x", value));
    EXPECT_EQ(value, 2.5) << "first of two leaves of one key";

    std::string text = "untouched";
    // Empty counts as found here: the result is true and the old text is overwritten with "". An
    // attribute with an empty value is treated the other way, see
    // AttributeWithEmptyValueIsNotFound.
    EXPECT_TRUE(doc.GetString(root, "str2", text));
    EXPECT_EQ(text, "") << "an empty leaf";

    text = "untouched";
    EXPECT_FALSE(doc.GetString(root, "deep", text)) << "a leaf one level further down";
    EXPECT_FALSE(doc.GetString(root, "missing", text));
    EXPECT_EQ(text, "untouched");
    value = -1;
    EXPECT_FALSE(doc.GetDouble(root, "missing", value));
    EXPECT_EQ(value, -1);
}

TEST(XmlDoc, FindChildrenMatchesNamesAsSubstringsAtOneLevel)
{
    XmlDoc doc;
    doc.LoadString(kDeclaration
                   + "<name>\n"
                     "<Object type=\"BmpRect\">\n<w>1</w>\n</Object>\n"
                     "<ObjectX>\n</ObjectX>\n"
                     "<Outer>\n<Object>\n</Object>\n</Outer>\n"
                     "<Object type=\"MapNode\">\n</Object>\n"
                     "</name>\n");
    XmlRange root = doc.GetRoot();
    // The name is searched for anywhere in the tag. The matches at this level are the Object
    // holding "BmpRect", ObjectX and the MapNode one, in document order, so index 2 is the
    // MapNode.
    std::vector<XmlRange> objects = doc.FindChildren(root, "Object");
    ASSERT_EQ(objects.size(), 3u) << "the nested one is a level too deep";
    std::string type;
    EXPECT_TRUE(doc.GetAttribute(objects[2], "type", type));
    EXPECT_EQ(type, "MapNode");
    EXPECT_FALSE(doc.GetAttribute(objects[1], "type", type));
    // The opening tag of an "Object" of type "BmpRect" matches, but nothing closes it.
    EXPECT_TRUE(doc.FindChildren(root, "BmpRect").empty());
    EXPECT_TRUE(doc.FindChildren(root, "Nothing").empty());
}

// An empty attribute value gives false and leaves the output alone, so a caller cannot tell it
// from an attribute that is absent. The text also loads without a declaration.
TEST(XmlDoc, AttributeWithEmptyValueIsNotFound)
{
    XmlDoc doc;
    doc.LoadString("<Object type=\"\" other=\"x\">\n</Object>\n");
    std::string value = "untouched";
    EXPECT_FALSE(doc.GetAttribute(doc.GetRoot(), "type", value));
    EXPECT_EQ(value, "untouched");
}

// The first token is dropped when it holds "version", even when it is not a declaration. Here that
// takes the root's own opening tag, and the list starts with its child.
TEST(XmlDoc, FirstTokenHoldingVersionIsDropped)
{
    XmlDoc doc;
    doc.LoadString("<root version=\"2\">\n<a>\n<x>1</x>\n</a>\n</root>\n");
    ASSERT_FALSE(doc.Tokens().empty());
    EXPECT_EQ(doc.Tokens().front().text, "<a>");
}

TEST(XmlDoc, GetRootNeedsTwoTokens)
{
    // The three texts leave zero, one and one token, as the declaration is dropped before the
    // count. The std::string constructors give the braced list a single element type, which the
    // loop needs.
    for (const std::string& text : {std::string(), std::string("<only>"), kDeclaration + "<only>\n"})
    {
        XmlDoc doc;
        doc.LoadString(text);
        try
        {
            doc.GetRoot();
            FAIL() << "no Err for [" << text << "]";
        }
        catch (const Err& e)
        {
            EXPECT_EQ(e.Message(), "Empty loadList");
        }
    }
}

// With CR LF line ends, LoadString still finds elements by their tags but the leaf lookup fails.
// LoadFile on the same bytes gives the value, so text from a file should go through it and not be
// read separately and handed to LoadString.
TEST(XmlDoc, CrLfTextFailsValueLookupsInLoadStringButReadsThroughLoadFile)
{
    const std::string crlf = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<name>\r\n<Camera>\r\n"
                             "<width>4000</width>\r\n</Camera>\r\n</name>\r\n";
    XmlDoc doc;
    doc.LoadString(crlf);
    std::vector<XmlRange> cameras = doc.FindChildren(doc.GetRoot(), "Camera");
    ASSERT_EQ(cameras.size(), 1u);
    double width = 0;
    EXPECT_FALSE(doc.GetDouble(cameras[0], "width", width));

    const std::string path = TempPath("xmldoc_crlf.xml");
    std::ofstream(path, std::ios::binary) << crlf;
    ASSERT_TRUE(doc.LoadFile(path));
    cameras = doc.FindChildren(doc.GetRoot(), "Camera");
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_TRUE(doc.GetDouble(cameras[0], "width", width));
    EXPECT_EQ(width, 4000.0);
    std::remove(path.c_str());
}

// A failed load reports false without raising and does not clear first: the document loaded
// earlier can still be read.
TEST(XmlDoc, LoadFileOfMissingFileKeepsPreviousTokens)
{
    XmlDoc doc;
    doc.LoadString("<r>\n<x>5</x>\n</r>\n");
    EXPECT_FALSE(doc.LoadFile(TempPath("no_such_file.xml")));
    double x = 0;
    EXPECT_TRUE(doc.GetDouble(doc.GetRoot(), "x", x));
    EXPECT_EQ(x, 5.0);
}

// Strings are UTF-8 in memory and windows-1251 on disk, converted on the way by SaveFile and
// LoadFile. The value takes 9 bytes as UTF-8 (2 + 2 + 1 + 3 + 1) and 5 in the file.
TEST(XmlDoc, CyrillicValueIsWindows1251InTheFile)
{
    XmlDoc doc;
    XmlElement root = doc.CreateRoot("name");
    doc.AddString(root, "str", "Ёж №1");
    const std::string path = TempPath("xmldoc_1251.xml");
    doc.SaveFile(path);
    // The literal is split after \xB9 because a hex escape takes in as many hex digits as follow,
    // and the "1" would become part of it.
    EXPECT_EQ(FileBytes(path),
              kDeclaration
                  + "<name>\n<str>\xA8\xE6 \xB9"
                    "1</str>\n</name>\n");

    XmlDoc reader;
    ASSERT_TRUE(reader.LoadFile(path));
    std::string text;
    EXPECT_TRUE(reader.GetString(reader.GetRoot(), "str", text));
    EXPECT_EQ(text, "Ёж №1");
    std::remove(path.c_str());
}

TEST(XmlDoc, EscapedValuesRoundTripAndLaterLookupsStillWork)
{
    // The "&amp;" inside the value is plain text to be kept: it is written as "&amp;amp;" and must
    // be unescaped once only, or it would come back as "&".
    const std::string note = "a > b & \"c\" <d> &amp;";
    XmlDoc doc;
    XmlElement root = doc.CreateRoot("name");
    XmlElement object = doc.AddElement(root, "Object");
    doc.SetAttribute(object, "type", "MyText");
    doc.SetAttribute(object, "title", note);
    doc.AddString(object, "str", note);
    doc.AddInt(object, "orientNumber", 3);
    XmlElement next = doc.AddElement(root, "Object");
    doc.SetAttribute(next, "type", "MapNode");
    doc.AddDouble(next, "x", 1.25);

    const std::string text = doc.ToString();
    // In a leaf "&" and ">" are escaped, while the quotes and "<" stay as they are; a raw ">"
    // would end a token early. In an attribute "<" and the quote are escaped as well.
    EXPECT_NE(text.find("<str>a &gt; b &amp; \"c\" <d&gt; &amp;amp;</str>"), std::string::npos) << text;
    EXPECT_NE(text.find("title=\"a &gt; b &amp; &quot;c&quot; &lt;d&gt; &amp;amp;\""), std::string::npos) << text;

    XmlDoc reader;
    reader.LoadString(text);
    std::vector<XmlRange> objects = reader.FindChildren(reader.GetRoot(), "Object");
    ASSERT_EQ(objects.size(), 2u);
    std::string value;
    EXPECT_TRUE(reader.GetString(objects[0], "str", value));
    EXPECT_EQ(value, note);
    EXPECT_TRUE(reader.GetAttribute(objects[0], "title", value));
    EXPECT_EQ(value, note);
    double number = 0;
    EXPECT_TRUE(reader.GetDouble(objects[0], "orientNumber", number));
    EXPECT_EQ(number, 3.0);
    EXPECT_TRUE(reader.GetAttribute(objects[1], "type", value));
    EXPECT_EQ(value, "MapNode");
    EXPECT_TRUE(reader.GetDouble(objects[1], "x", number));
    EXPECT_EQ(number, 1.25);
}

TEST(XmlDoc, TagTextInAttributesAndValuesLeavesTheDocumentWhole)
{
    // A typed text ("type" of an Object, a camera's make) may hold tag text.
    const std::string texts[] = {"x<y", "x</v>y", "</Object>", "<Object>"};
    XmlDoc doc;
    XmlElement root = doc.CreateRoot("name");
    for (const std::string& t : texts)
    {
        XmlElement object = doc.AddElement(root, "Object");
        doc.SetAttribute(object, "type", t);
        doc.AddString(object, "str", t);
        XmlElement inner = doc.AddElement(object, "A");
        doc.AddDouble(inner, "x", 2.5);
        doc.AddInt(object, "orientNumber", 4);
    }
    XmlElement last = doc.AddElement(root, "Object");
    doc.SetAttribute(last, "type", "MapNode");
    doc.AddInt(last, "number", 7);
    const std::string text = doc.ToString();
    // Attribute values escape "<"; leaf values are written as they always were.
    EXPECT_NE(text.find("<Object type=\"x&lt;/v&gt;y\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<str>x</v&gt;y</str>"), std::string::npos) << text;
    EXPECT_NE(text.find("<str>x<y</str>"), std::string::npos) << text;
    EXPECT_NE(text.find("<str></Object&gt;</str>"), std::string::npos) << text;

    XmlDoc reader;
    reader.LoadString(text);
    const std::vector<XmlRange> objects = reader.FindChildren(reader.GetRoot(), "Object");
    ASSERT_EQ(objects.size(), std::size(texts) + 1);
    for (std::size_t i = 0; i < std::size(texts); ++i)
    {
        std::string type, str;
        double x = 0.0, orient = 0.0;
        EXPECT_TRUE(reader.GetAttribute(objects[i], "type", type)) << texts[i];
        EXPECT_EQ(type, texts[i]);
        EXPECT_TRUE(reader.GetString(objects[i], "str", str)) << texts[i];
        EXPECT_EQ(str, texts[i]);
        const std::vector<XmlRange> inner = reader.FindChildren(objects[i], "A");
        ASSERT_EQ(inner.size(), 1u) << texts[i];
        EXPECT_TRUE(reader.GetDouble(inner[0], "x", x)) << texts[i];
        EXPECT_EQ(x, 2.5);
        EXPECT_TRUE(reader.GetDouble(objects[i], "orientNumber", orient)) << texts[i];
        EXPECT_EQ(orient, 4.0);
    }
    double number = 0.0;
    EXPECT_TRUE(reader.GetDouble(objects.back(), "number", number));
    EXPECT_EQ(number, 7.0);
}

// A bare "&", a "<" and an entity the reader does not turn into a character are passed through
// unchanged, so unescaping must touch just the sequences it knows.
TEST(XmlDoc, OldTextsWithoutEscapesReadAsBefore)
{
    XmlDoc doc;
    doc.LoadString("<r>\n<str>Tom & Jerry <3 &copy;</str>\n</r>\n");
    std::string value;
    EXPECT_TRUE(doc.GetString(doc.GetRoot(), "str", value));
    EXPECT_EQ(value, "Tom & Jerry <3 &copy;");
}

// GetInt accepts floating-point text and fits it to 32 bits. Values that are too large, 1e400
// included, stop at the nearest limit, -2.9 is cut toward zero to -2, and nan gives 0. All five
// count as found.
TEST(XmlDoc, IntegerReadsSaturate)
{
    XmlDoc doc;
    doc.LoadString("<r>\n<a>1e400</a>\n<b>3e9</b>\n<c>-3e9</c>\n<d>-2.9</d>\n<e>nan</e>\n</r>\n");
    const std::pair<const char*, std::int32_t> cases[] = {
        {"a", 2147483647}, {"b", 2147483647}, {"c", -2147483647 - 1}, {"d", -2}, {"e", 0}};
    for (const auto& [key, expected] : cases)
    {
        std::int32_t value = 99;
        EXPECT_TRUE(doc.GetInt(doc.GetRoot(), key, value)) << key;
        EXPECT_EQ(value, expected) << key;
    }
}

// ToStringFixed and FormatNumber differ at zero decimals: 3.0 gives "3." from the first and "3"
// from the second, so they are not interchangeable. The second argument of FormatInteger adds no
// padding here: 7 with 3 stays "7".
TEST(NumberFormatting, FixedGeneralAndIntegerTexts)
{
    EXPECT_EQ(ToString(0.1), "0.1");
    EXPECT_EQ(ToString(2.0f), "2");
    EXPECT_EQ(ToString(-7), "-7");
    EXPECT_EQ(ToString(static_cast<std::int64_t>(-9000000000)), "-9000000000");
    EXPECT_EQ(ToString(true), "1");
    EXPECT_EQ(ToString(std::string("abc")), "abc");
    EXPECT_EQ(ToString("abc"), "abc");
    EXPECT_EQ(ToStringFixed(12.5, 6), "12.500000");
    EXPECT_EQ(ToStringFixed(3.0, 0), "3.");
    EXPECT_EQ(FormatNumber(3.0, 0), "3");
    EXPECT_EQ(FormatNumber(1.23456, 2), "1.23");
    EXPECT_EQ(FormatNumber(-0.5, 3), "-0.500");
    EXPECT_EQ(FormatInteger(7, 3), "7");
    EXPECT_EQ(FormatInteger(-3, 0), "-3");
}
