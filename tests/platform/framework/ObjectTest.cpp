// Run-time classes, exceptions and the message-box hook.
#include <gtest/gtest.h>

#include "platform/framework/Framework.h"
#include "tests/platform/framework/FrameworkTestRes.h"
#include "tests/support/MessageBoxCapture.h"

namespace {

// The three classes use one macro level each: DYNAMIC gives only the type information, DYNCREATE
// adds creation at run time, and SERIAL adds a schema number on top. Each DECLARE needs the
// IMPLEMENT of the same level.
class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
public:
    // A value other than zero shows that CreateObject really ran the constructor.
    int radius = 3;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CSquare : public CShape {
    DECLARE_SERIAL(CSquare)
};
IMPLEMENT_SERIAL(CSquare, CShape, 2)

TEST(Object, RunTimeClasses)
{
    CCircle circle;
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_STREQ("CCircle", circle.GetRuntimeClass()->m_lpszClassName);
    // 0xFFFF marks a class without a schema, which is why IsSerializable is false for the circle.
    // CSquare carries the 2 from its IMPLEMENT_SERIAL.
    EXPECT_EQ(0xFFFFu, RUNTIME_CLASS(CCircle)->m_wSchema);
    EXPECT_EQ(2u, RUNTIME_CLASS(CSquare)->m_wSchema);
    EXPECT_FALSE(circle.IsSerializable());

    // CShape is only DYNAMIC and has no way to be created by its run-time class, so the result is
    // null rather than an exception.
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CShape)->CreateObject());
    // The object comes from the heap as a CObject pointer, and the caller must delete it.
    CObject *made = RUNTIME_CLASS(CCircle)->CreateObject();
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(3, static_cast<CCircle *>(made)->radius);
    delete made;

    // The lookup by name finds classes of this test and of the framework alike, and gives null for
    // an unknown name.
    EXPECT_EQ(RUNTIME_CLASS(CSquare), CRuntimeClass::FromName("CSquare"));
    EXPECT_EQ(RUNTIME_CLASS(CFileException), CRuntimeClass::FromName("CFileException"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CNoSuchClass"));
    CObject *byName = CRuntimeClass::CreateObject("CSquare");
    ASSERT_NE(nullptr, byName);
    EXPECT_TRUE(byName->IsKindOf(RUNTIME_CLASS(CSquare)));
    delete byName;
}

TEST(Exception, ThrownByPointerAndDeletedByTheCatcher)
{
    // Lambdas without captures convert to plain function pointers, so each row can pair a throwing
    // call with the class it must raise.
    const struct {
        void (*raise)();
        CRuntimeClass *cls;
    } cases[] = {
        {[] { AfxThrowUserException(); }, RUNTIME_CLASS(CUserException)},
        {[] { AfxThrowNotSupportedException(); }, RUNTIME_CLASS(CNotSupportedException)},
        {[] { AfxThrowMemoryException(); }, RUNTIME_CLASS(CMemoryException)},
        {[] { AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, "f"); }, RUNTIME_CLASS(CFileException)},
        {[] { AfxThrowArchiveException(CArchiveException::badSchema); }, RUNTIME_CLASS(CArchiveException)},
    };
    for (const auto &c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << "no exception";
        } catch (CException *e) {
            EXPECT_TRUE(e->IsKindOf(c.cls)) << c.cls->m_lpszClassName;
            EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
            // Delete is used instead of the delete operator because the exception itself knows,
            // through m_bAutoDelete, whether it may be freed.
            e->Delete();
        }
    }
    // The framework's out-of-memory exception is static: Delete leaves it.
    for (int i = 0; i < 2; ++i) {
        // The second round throws again after the first has called Delete, which would go wrong if
        // that call had freed the static object.
        try {
            AfxThrowMemoryException();
        } catch (CMemoryException *e) {
            EXPECT_FALSE(e->m_bAutoDelete);
            e->Delete();
        }
    }
}

TEST(MsgBox, HookRecordsTextAndAnswers)
{
    // IDCANCEL is the answer once the queued ones are used up. The queue gives IDYES, then IDNO,
    // so the third box gets IDCANCEL.
    tov::MessageBoxCapture boxes(IDCANCEL);
    boxes.Answer(IDYES);
    boxes.Answer(IDNO);
    EXPECT_EQ(IDYES, AfxMessageBox("First?", MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(IDNO, AfxMessageBox(IDS_TEST_PROMPT, MB_YESNO));
    EXPECT_EQ(IDCANCEL, AfxMessageBox("Third", MB_OKCANCEL, 77));
    ASSERT_EQ(3u, boxes.Count());
    EXPECT_EQ("First?", boxes.Boxes()[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION), boxes.Boxes()[0].type);
    EXPECT_EQ("Do you want to go on?", boxes.Boxes()[1].text);
    // A box shown by string id and without a help id of its own uses the string id as help id,
    // while the third box keeps the 77 it was given.
    EXPECT_EQ(static_cast<UINT>(IDS_TEST_PROMPT), boxes.Boxes()[1].helpId);
    EXPECT_EQ(77u, boxes.Boxes()[2].helpId);
}

TEST(MsgBox, HooksNestAndRestore)
{
    tov::MessageBoxCapture outer(IDOK);
    {
        // While the inner capture lives it takes the boxes alone. Its destructor puts the outer
        // one back, which therefore counts one box, not two.
        tov::MessageBoxCapture inner(IDNO);
        EXPECT_EQ(IDNO, AfxMessageBox("inner"));
        EXPECT_EQ(1u, inner.Count());
    }
    EXPECT_EQ(IDOK, AfxMessageBox("outer"));
    ASSERT_EQ(1u, outer.Count());
    EXPECT_EQ("outer", outer.LastText());
}

TEST(MsgBox, ExceptionsReportThroughTheHook)
{
    tov::MessageBoxCapture boxes;
    CFileException file(CFileException::accessDenied, ERROR_ACCESS_DENIED, "C:\\x.qds");
    // The exception builds its text with the file name, passes the icon flag through to the box
    // and returns the box's answer.
    EXPECT_EQ(IDOK, file.ReportError(MB_ICONEXCLAMATION));
    EXPECT_EQ("Access to C:\\x.qds was denied.", boxes.LastText());
    EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), boxes.Boxes().back().type);
    // Without a text of its own, the id given is shown.
    CUserException user;
    user.ReportError(MB_OK, IDS_TEST_PROMPT);
    EXPECT_EQ("Do you want to go on?", boxes.LastText());
}

} // namespace
