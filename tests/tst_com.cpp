// The program's object model: GUID texts, reference counts and interface
// lookup, aggregation, class factories and the objects a server counts, and
// the page view's host UI handler. The start switches and the class
// registration are tst_comregistration's.

#include "ComTesting.h"

// Qt Test runs the slots in order and pairs each test with the slot of the same name ending in
// _data, which supplies its rows. The tests share no members. What they do share lives outside the
// class: TCounter's two tallies, the class manager's list of factories and the program's own
// server, so each test has to leave these as it found them.
class TestCom : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // GUID texts
    void guidText_data();
    void guidText();
    void guidFields();
    void guidFromStringRejects_data();
    void guidFromStringRejects();

    // Reference counts and interfaces
    void referenceCount();
    void comPtrCounts();
    void queryInterface_data();
    void queryInterface();
    void queryInterfaceNeedsOutput();
    void comIdentity();
    void supportsErrorInfo_data();
    void supportsErrorInfo();

    // Aggregation
    void aggregationNeedsIUnknown_data();
    void aggregationNeedsIUnknown();
    void aggregation();

    // Factories and the server's count
    void factoryCreatesCountedObjects();
    void createInstanceFailures_data();
    void createInstanceFailures();
    void lockServer();
    void directObjectNotCounted();
    void classManager();

    // The host UI handler
    void handlerAnswers_data();
    void handlerAnswers();
    void handlerTakesNullOutputs();
    void handlerFactory();
    void handlerInterface();
};

// Runs before every test and every data row. Starting both tallies at zero lets a test expect
// plain numbers, such as one object destroyed, whatever ran before it.
void TestCom::init()
{
    TCounter::created = 0;
    TCounter::destroyed = 0;
}

// Runs after the test function has returned, so references held by its local pointers are already
// released when the tallies are compared. A leaked object shows here even if the test itself
// passed.
void TestCom::cleanup()
{
    // Every object a test made went again, and only once.
    QCOMPARE(TCounter::destroyed, TCounter::created);
}

// The parsed column comes from TGUID::parse, so fromString is measured against a value it did not
// produce. The canonical column is upper case, since toString writes upper case whatever case was
// read.
void TestCom::guidText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TGUID>("parsed");
    QTest::addColumn<QString>("canonical");

    QTest::newRow("upper case") << QStringLiteral("{3F2BBC05-40DF-11D2-9455-00104BC936FF}")
                                << TGUID::parse("{3F2BBC05-40DF-11D2-9455-00104BC936FF}")
                                << QStringLiteral("{3F2BBC05-40DF-11D2-9455-00104BC936FF}");
    QTest::newRow("lower case") << QStringLiteral("{bd3f23c0-d43e-11cf-893b-00aa00bdce1a}")
                                << TGUID::parse("{bd3f23c0-d43e-11cf-893b-00aa00bdce1a}")
                                << QStringLiteral("{BD3F23C0-D43E-11CF-893B-00AA00BDCE1A}");
    QTest::newRow("mixed case") << QStringLiteral("{Df0b3D60-548f-101B-8e65-08002b2Bd119}")
                                << TGUID::parse("{DF0B3D60-548F-101B-8E65-08002B2BD119}")
                                << QStringLiteral("{DF0B3D60-548F-101B-8E65-08002B2BD119}");
    QTest::newRow("zeros") << QStringLiteral("{00000000-0000-0000-C000-000000000046}")
                           << TGUID::parse("{00000000-0000-0000-c000-000000000046}")
                           << QStringLiteral("{00000000-0000-0000-C000-000000000046}");
    // Each field needs zeros in front to fill its width: 0000000a is the number 10 and must be
    // written back as 0000000A. Printing without padding would give a shorter text that fromString
    // could not read.
    QTest::newRow("leading zeros in every field") << QStringLiteral("{0000000a-000b-000c-0d0e-0f0102030405}")
                                                  << TGUID::parse("{0000000A-000B-000C-0D0E-0F0102030405}")
                                                  << QStringLiteral("{0000000A-000B-000C-0D0E-0F0102030405}");
    QTest::newRow("all ones") << QStringLiteral("{ffffffff-ffff-ffff-ffff-ffffffffffff}")
                              << TGUID::parse("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}")
                              << QStringLiteral("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}");
}

void TestCom::guidText()
{
    QFETCH(QString, text);
    QFETCH(TGUID, parsed);
    QFETCH(QString, canonical);

    // The QVERIFY that follows returns from the test when nothing was read, so the dereferences
    // after it do not reach an empty optional.
    const std::optional<TGUID> read = TGUID::fromString(text);
    QVERIFY(read);
    QCOMPARE(*read, parsed);
    QCOMPARE(parsed.toString(), canonical);
    // What the registry keeps reads back as the same identifier.
    const std::optional<TGUID> again = TGUID::fromString(parsed.toString());
    QVERIFY(again);
    QCOMPARE(*again, parsed);
}

void TestCom::guidFields()
{
    // The fields in the order the text writes them, D4 byte by byte.
    const TGUID guid = CLASS_DocHostUIHandler;
    QCOMPARE(guid.D1, std::uint32_t(0x3F2BBC05));
    QCOMPARE(guid.D2, std::uint16_t(0x40DF));
    QCOMPARE(guid.D3, std::uint16_t(0x11D2));
    // The last two groups of the text form one run of eight bytes: 9455 gives 94 and 55, then
    // 00104BC936FF gives the other six. No byte order applies to them, unlike the three number
    // fields before.
    const std::array<std::uint8_t, 8> d4{0x94, 0x55, 0x00, 0x10, 0x4B, 0xC9, 0x36, 0xFF};
    QVERIFY(guid.D4 == d4);
    // Each field takes part in comparing identifiers.
    TGUID other = guid;
    // Only the last byte changes, FF to FE, so a comparison that stopped after D1 to D3 or before
    // the end of D4 would still call the two equal.
    other.D4[7] = 0xFE;
    QVERIFY(!(other == guid));
    QCOMPARE(other.toString(), QStringLiteral("{3F2BBC05-40DF-11D2-9455-00104BC936FE}"));
}

void TestCom::guidFromStringRejects_data()
{
    QTest::addColumn<QString>("text");

    // The text has 38 characters: braces at 0 and 37, hyphens at 9, 14, 19 and 24. The positions
    // cut or replaced below depend on this layout.
    const QString valid = QStringLiteral("{3F2BBC05-40DF-11D2-9455-00104BC936FF}");
    // Replacing one character keeps the length at 38, so these rows cannot be turned down by a
    // length check. The character at that place has to be judged.
    const auto with = [&valid](qsizetype at, QChar c) {
        QString text = valid;
        text[at] = c;
        return text;
    };
    QTest::newRow("empty") << QString();
    QTest::newRow("no braces") << valid.mid(1, 36);
    QTest::newRow("parentheses for braces") << u'(' + valid.mid(1, 36) + u')';
    QTest::newRow("closing brace missing") << valid.left(37);
    // Keeps positions 0 to 7 and goes on from the hyphen at 9, which drops the 5 from the first
    // group and leaves 37 characters.
    QTest::newRow("one digit short") << valid.left(8) + valid.mid(9);
    QTest::newRow("one digit more") << valid.left(37) + QStringLiteral("0}");
    QTest::newRow("non-hex letter") << with(5, u'G');
    QTest::newRow("non-hex letter in the last group") << with(36, u'g');
    QTest::newRow("blank for a digit") << with(1, u' ');
    QTest::newRow("sign for a digit") << with(1, u'+');
    // This row and the next two also keep all 38 characters, so only the places of the hyphens can
    // give them away.
    QTest::newRow("hyphen one place early") << QStringLiteral("{3F2BBC0-540DF-11D2-9455-00104BC936FF}");
    QTest::newRow("hyphen one place late") << QStringLiteral("{3F2BBC05-40DF-11D2-94550-0104BC936FF}");
    QTest::newRow("digits for hyphens") << QStringLiteral("{3F2BBC05040DF011D209455000104BC936FF}");
    // Characters whose low byte is a character the text may hold.
    QTest::newRow("non-ASCII letter over 'A'") << with(2, QChar(0x0141));
    QTest::newRow("non-ASCII letter over '{'") << with(0, QChar(0x017B));
    QTest::newRow("non-ASCII letter over '-'") << with(9, QChar(0x012D));
    // Unicode counts this character as the decimal digit 3, so a parser that asked QChar for the
    // digit value would accept it. Only ASCII digits belong in a GUID text.
    QTest::newRow("full-width digit") << with(3, QChar(0xFF13));
}

void TestCom::guidFromStringRejects()
{
    QFETCH(QString, text);
    const std::optional<TGUID> read = TGUID::fromString(text);
    // On failure the message shows which identifier was wrongly read. The condition is needed
    // because read is empty whenever the test goes well.
    QVERIFY2(!read, qPrintable(read ? read->toString() : QString()));
}

// Follows one object from a count of 0 through 1, 2 and 1 back to 0, taking references through one
// interface and returning them through the other. A new object belongs to nobody until the first
// AddRef.
void TestCom::referenceCount()
{
    auto *object = new TCounter;
    QCOMPARE(object->RefCount(), ULONG(0));
    ICounter *counter = object;
    ISupportErrorInfo *errorInfo = object;

    QCOMPARE(counter->AddRef(), ULONG(1));
    // Every interface counts on the one count.
    QCOMPARE(errorInfo->AddRef(), ULONG(2));
    QCOMPARE(object->RefCount(), ULONG(2));
    QCOMPARE(counter->Release(), ULONG(1));
    QCOMPARE(TCounter::destroyed, 0);
    // The object still answers calls after one of its two references has gone.
    QCOMPARE(counter->next(), 1);

    // This Release destroys the object, so object, counter and errorInfo all dangle from here on.
    // Only the static tally may still be read.
    QCOMPARE(errorInfo->Release(), ULONG(0));
    QCOMPARE(TCounter::destroyed, 1);
}

// Checks the count after each way a TComPtr can gain, pass on or lose its pointer. The raw object
// pointer owns nothing and serves only to read RefCount, which works as long as first holds the
// object.
void TestCom::comPtrCounts()
{
    auto *object = new TCounter;
    {
        TComPtr<ICounter> first(object);
        QCOMPARE(object->RefCount(), ULONG(1));
        {
            TComPtr<ICounter> copy = first;
            QCOMPARE(object->RefCount(), ULONG(2));
            TComPtr<ICounter> assigned;
            assigned = first;
            QCOMPARE(object->RefCount(), ULONG(3));

            // A move hands over the pointer and leaves the source null without touching the count.
            // It stays at 3, now held by first, assigned and moved.
            TComPtr<ICounter> moved = std::move(copy);
            QVERIFY(!copy);
            QCOMPARE(moved.get(), static_cast<ICounter *>(object));
            QCOMPARE(object->RefCount(), ULONG(3));
            TComPtr<ICounter> moveAssigned;
            moveAssigned = std::move(moved);
            QVERIFY(!moved);
            QCOMPARE(object->RefCount(), ULONG(3));

            assigned = nullptr;
            QVERIFY(!assigned);
            QCOMPARE(object->RefCount(), ULONG(2));

            // Through the alias, first is assigned to itself. Pointer and count must come out
            // unchanged, with the 2 references held by first and moveAssigned.
            TComPtr<ICounter> &alias = first;
            first = alias;
            QCOMPARE(first.get(), static_cast<ICounter *>(object));
            QCOMPARE(object->RefCount(), ULONG(2));
        }
        // At the end of the inner scope only moveAssigned still held a reference, as copy, moved
        // and assigned were already null. That takes the count from 2 to 1.
        QCOMPARE(object->RefCount(), ULONG(1));

        // Adopt takes over the reference QueryInterface counted.
        void *found = nullptr;
        QCOMPARE(first->QueryInterface(IID_ICounter, &found), S_OK);
        QCOMPARE(object->RefCount(), ULONG(2));
        {
            // The count stays at 2 here, where the ordinary constructor would make it 3. One
            // reference would then be left over after the scope, and the object would never be
            // destroyed.
            auto adopted = TComPtr<ICounter>::adopt(static_cast<ICounter *>(found));
            QCOMPARE(object->RefCount(), ULONG(2));
        }
        QCOMPARE(object->RefCount(), ULONG(1));

        {
            auto errorInfo = TComPtr<ISupportErrorInfo>::query(first.get());
            QCOMPARE(errorInfo.get(), static_cast<ISupportErrorInfo *>(object));
            QCOMPARE(object->RefCount(), ULONG(2));
            // A failed query yields an empty pointer and must not leave a reference behind, so the
            // count stays at 2 for first and errorInfo.
            const auto missing = TComPtr<IUnknown>::query(first.get(), IID_IMissing);
            QVERIFY(!missing);
            QCOMPARE(object->RefCount(), ULONG(2));
            QVERIFY(!TComPtr<ICounter>::query(nullptr));
        }
        QCOMPARE(object->RefCount(), ULONG(1));
        QCOMPARE(TCounter::destroyed, 0);
    }
    QCOMPARE(TCounter::destroyed, 1);
}

// The expected column names an interface instead of holding a pointer, because the rows are made
// before there is an object to point into. The test turns the name into an address once it has
// created one.
void TestCom::queryInterface_data()
{
    QTest::addColumn<TGUID>("iid");
    QTest::addColumn<TInterface>("expected");

    QTest::newRow("IUnknown") << IID_IUnknown << TInterface::Unknown;
    QTest::newRow("ISupportErrorInfo") << IID_ISupportErrorInfo << TInterface::SupportErrorInfo;
    QTest::newRow("ICounter") << IID_ICounter << TInterface::Counter;
    QTest::newRow("missing") << IID_IMissing << TInterface::None;
}

// Asks for one identifier through three different interface pointers of the same object. Those
// pointers hold the 3 references that every pass must start from and return to.
void TestCom::queryInterface()
{
    QFETCH(TGUID, iid);
    QFETCH(TInterface, expected);

    auto *object = new TCounter;
    const TComPtr<ICounter> counter(object);
    void *found = nullptr;
    QCOMPARE(counter->QueryInterface(IID_IUnknown, &found), S_OK);
    const auto unknown = TComPtr<IUnknown>::adopt(static_cast<IUnknown *>(found));
    const TComPtr<ISupportErrorInfo> errorInfo(object);
    QCOMPARE(object->RefCount(), ULONG(3));

    // Stays null for an interface the object lacks. It then serves both as the expected output and
    // as the sign that E_NOINTERFACE is due.
    void *wanted = nullptr;
    switch (expected) {
    case TInterface::Unknown:
        wanted = unknown.get();
        break;
    case TInterface::SupportErrorInfo:
        // The casts matter because the object's interfaces are separate base classes that can lie
        // at different addresses. Once stored in a void pointer an address is no longer adjusted,
        // so it has to be the right one beforehand.
        wanted = static_cast<ISupportErrorInfo *>(object);
        break;
    case TInterface::Counter:
        wanted = static_cast<ICounter *>(object);
        break;
    case TInterface::None:
        break;
    }

    // The same answer whichever interface is asked.
    IUnknown *const through[] = {unknown.get(), errorInfo.get(), counter.get()};
    for (IUnknown *asked : through) {
        // Starts out as a non-null address, so a failing query is seen to write null and not
        // merely to leave the variable alone.
        void *answer = &unsetOutput;
        const HRESULT result = asked->QueryInterface(iid, &answer);
        QCOMPARE(result, wanted ? S_OK : E_NOINTERFACE);
        QCOMPARE(answer, wanted);
        if (!wanted) {
            QCOMPARE(object->RefCount(), ULONG(3));
            continue;
        }
        // A counted reference.
        QCOMPARE(object->RefCount(), ULONG(4));
        // Gives back the reference the query added, 4 to 3, for the next pass. It may go through
        // asked instead of answer because all interfaces share one count.
        QCOMPARE(asked->Release(), ULONG(3));
    }
}

// A missing output pointer is reported as E_POINTER even for interfaces the object has, and
// without counting a reference: the count is still the 1 held by counter.
void TestCom::queryInterfaceNeedsOutput()
{
    auto *object = new TCounter;
    const TComPtr<ICounter> counter(object);
    QCOMPARE(counter->QueryInterface(IID_ICounter, nullptr), E_POINTER);
    QCOMPARE(counter->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    QCOMPARE(object->ObjQueryInterface(IID_ISupportErrorInfo, nullptr), E_POINTER);
    QCOMPARE(object->RefCount(), ULONG(1));
}

// COM tells objects apart by their IUnknown pointer, so a query for IID_IUnknown must give the
// same address from every interface, the identity itself included. Clients compare these pointers
// to learn whether two interfaces belong to one object.
void TestCom::comIdentity()
{
    auto *object = new TCounter;
    const TComPtr<ICounter> counter(object);
    const auto fromCounter = TComPtr<IUnknown>::query(counter.get(), IID_IUnknown);
    const auto fromErrorInfo = TComPtr<IUnknown>::query(static_cast<ISupportErrorInfo *>(object), IID_IUnknown);
    QVERIFY(fromCounter);
    QCOMPARE(fromErrorInfo.get(), fromCounter.get());
    const auto fromItself = TComPtr<IUnknown>::query(fromCounter.get(), IID_IUnknown);
    QCOMPARE(fromItself.get(), fromCounter.get());

    // The identity leads back to the object's interfaces.
    const auto counterAgain = TComPtr<ICounter>::query(fromCounter.get());
    QCOMPARE(counterAgain.get(), counter.get());
    // The five are counter, fromCounter, fromErrorInfo, fromItself and counterAgain, as each
    // successful query counted one reference.
    QCOMPARE(object->RefCount(), ULONG(5));
}

// The object answers S_OK for the interfaces it implements and S_FALSE for others. S_FALSE is a
// success code too, so the exact value has to be compared; a SUCCEEDED check could not tell the
// two apart.
void TestCom::supportsErrorInfo_data()
{
    QTest::addColumn<TGUID>("iid");
    QTest::addColumn<HRESULT>("expected");

    QTest::newRow("IUnknown") << IID_IUnknown << S_OK;
    QTest::newRow("ISupportErrorInfo") << IID_ISupportErrorInfo << S_OK;
    QTest::newRow("ICounter") << IID_ICounter << S_OK;
    QTest::newRow("missing") << IID_IMissing << S_FALSE;
    QTest::newRow("the host UI handler's") << IID_IDocHostUIHandler << S_FALSE;
}

void TestCom::supportsErrorInfo()
{
    QFETCH(TGUID, iid);
    QFETCH(HRESULT, expected);

    auto *object = new TCounter;
    const TComPtr<ISupportErrorInfo> errorInfo(object);
    QCOMPARE(errorInfo->InterfaceSupportsErrorInfo(iid), expected);
    // Asking about an interface must not leave a reference on the object.
    QCOMPARE(object->RefCount(), ULONG(1));
}

// Two of the rows name interfaces a counter does implement. With an outer object they must be
// refused all the same, so the refusal cannot come from a failed lookup.
void TestCom::aggregationNeedsIUnknown_data()
{
    QTest::addColumn<TGUID>("iid");

    QTest::newRow("ICounter") << IID_ICounter;
    QTest::newRow("ISupportErrorInfo") << IID_ISupportErrorInfo;
    QTest::newRow("missing") << IID_IMissing;
}

// An outer object has to ask for IUnknown when it creates the inner one, since later queries
// through the inner's other interfaces go to the outer. Any other request fails with
// CLASS_E_NOAGGREGATION, clears the output and leaves no object, no server count and no reference
// on the outer.
void TestCom::aggregationNeedsIUnknown()
{
    QFETCH(TGUID, iid);

    TCounterClass counterClass;
    TController outer;
    void *found = &unsetOutput;
    QCOMPARE(counterClass.factory->CreateInstance(&outer, iid, &found), CLASS_E_NOAGGREGATION);
    QCOMPARE(found, nullptr);
    QCOMPARE(TCounter::created, TCounter::destroyed);
    QCOMPARE(counterClass.server.ObjectCount(), 0);
    QCOMPARE(outer.references, ULONG(0));
}

// Follows two separate counts. The inner object's own IUnknown works on inner->RefCount, while its
// other interfaces pass AddRef, Release and QueryInterface on to the outer object. Mixing them up
// would destroy the inner object too early or never.
void TestCom::aggregation()
{
    TCounterClass counterClass;
    TController outer;

    void *found = &unsetOutput;
    QCOMPARE(counterClass.factory->CreateInstance(&outer, IID_IUnknown, &found), S_OK);
    auto *innerUnknown = static_cast<IUnknown *>(found);
    QVERIFY(innerUnknown);
    QVERIFY(found != pointerTo(&outer));
    // The outer object needs this to answer for ICounter: the query further down reaches it
    // through counter and has to come back with the inner object's own interface.
    outer.inner = innerUnknown;
    QCOMPARE(TCounter::created, 1);
    QCOMPARE(counterClass.server.ObjectCount(), 1);
    // The inner object knows its outer but holds no counted reference to it. If it did, each would
    // keep the other alive.
    QCOMPARE(outer.references, ULONG(0));

    // An interface reached through the inner's own IUnknown counts on the
    // outer object.
    void *counterFound = nullptr;
    QCOMPARE(innerUnknown->QueryInterface(IID_ICounter, &counterFound), S_OK);
    auto *counter = static_cast<ICounter *>(counterFound);
    auto *inner = static_cast<TCounter *>(counter);
    QCOMPARE(pointerTo(inner->Controller()), pointerTo(&outer));
    QCOMPARE(outer.references, ULONG(1));
    QCOMPARE(inner->RefCount(), ULONG(1));
    // Returns 2, which is the outer's count; the inner's own stays at 1.
    QCOMPARE(counter->AddRef(), ULONG(2));
    QCOMPARE(inner->RefCount(), ULONG(1));
    QCOMPARE(counter->Release(), ULONG(1));
    QCOMPARE(counter->next(), 1);

    // Seen through its interfaces, the inner object is the outer one.
    const int queries = outer.queries;
    void *identity = nullptr;
    QCOMPARE(counter->QueryInterface(IID_IUnknown, &identity), S_OK);
    QCOMPARE(identity, pointerTo(&outer));
    QCOMPARE(outer.queries, queries + 1);
    QCOMPARE(outer.references, ULONG(2));
    // Returns the reference that the identity query counted on the outer, 2 to 1, so that the next
    // query can be checked from the same start.
    outer.Release();
    void *viaOuter = nullptr;
    // The request goes from counter to the outer object and back to the inner one. It ends at the
    // same pointer, with one more query seen by the outer and the new reference counted there.
    QCOMPARE(counter->QueryInterface(IID_ICounter, &viaOuter), S_OK);
    QCOMPARE(viaOuter, counterFound);
    QCOMPARE(outer.queries, queries + 2);
    QCOMPARE(outer.references, ULONG(2));
    QCOMPARE(inner->RefCount(), ULONG(1));
    outer.Release();

    // Its own IUnknown counts on itself and is its own identity.
    void *own = nullptr;
    QCOMPARE(innerUnknown->QueryInterface(IID_IUnknown, &own), S_OK);
    QCOMPARE(own, pointerTo(innerUnknown));
    QCOMPARE(inner->RefCount(), ULONG(2));
    QCOMPARE(outer.references, ULONG(1));
    QCOMPARE(innerUnknown->Release(), ULONG(1));

    // The order matters. counter counts only on the outer object and does not keep the inner one
    // alive, so it has to be let go of before the last Release on innerUnknown destroys the object
    // it points into.
    QCOMPARE(counter->Release(), ULONG(0));
    QCOMPARE(TCounter::destroyed, 0);
    QCOMPARE(innerUnknown->Release(), ULONG(0));
    QCOMPARE(TCounter::destroyed, 1);
    QCOMPARE(counterClass.server.ObjectCount(), 0);
}

// The server counts objects, not references or interfaces: two objects asked for through different
// interfaces make 2, and a second pointer to the first adds nothing.
void TestCom::factoryCreatesCountedObjects()
{
    TCounterClass counterClass;
    TComObjectFactory &factory = *counterClass.factory;
    QCOMPARE(&factory.ComServer(), &counterClass.server);
    QCOMPARE(counterClass.server.ObjectCount(), 0);

    void *found = &unsetOutput;
    QCOMPARE(factory.CreateInstance(nullptr, IID_ICounter, &found), S_OK);
    // CreateInstance hands the object out with one reference already counted, so it is adopted and
    // RefCount stays at 1.
    auto first = TComPtr<ICounter>::adopt(static_cast<ICounter *>(found));
    auto *object = static_cast<TCounter *>(first.get());
    QCOMPARE(object->RefCount(), ULONG(1));
    QCOMPARE(object->Factory(), &factory);
    QVERIFY(!object->nonCountedObject());
    QCOMPARE(object->Controller(), nullptr);
    QCOMPARE(counterClass.server.ObjectCount(), 1);

    void *secondFound = nullptr;
    QCOMPARE(factory.CreateInstance(nullptr, IID_ISupportErrorInfo, &secondFound), S_OK);
    auto second = TComPtr<ISupportErrorInfo>::adopt(static_cast<ISupportErrorInfo *>(secondFound));
    QCOMPARE(TCounter::created, 2);
    QCOMPARE(counterClass.server.ObjectCount(), 2);

    // More references to one object are still one object.
    TComPtr<ICounter> another = first;
    QCOMPARE(counterClass.server.ObjectCount(), 2);

    // another still holds the first object after this, so it is the following reset that destroys
    // it and takes the server from 2 to 1.
    first.reset();
    another.reset();
    QCOMPARE(TCounter::destroyed, 1);
    QCOMPARE(counterClass.server.ObjectCount(), 1);
    second.reset();
    QCOMPARE(TCounter::destroyed, 2);
    QCOMPARE(counterClass.server.ObjectCount(), 0);
}

void TestCom::createInstanceFailures_data()
{
    QTest::addColumn<TGUID>("iid");
    QTest::addColumn<bool>("withOutput");
    QTest::addColumn<HRESULT>("expected");

    QTest::newRow("missing interface") << IID_IMissing << true << E_NOINTERFACE;
    QTest::newRow("no output") << IID_ICounter << false << E_POINTER;
}

// A failed creation must clean up its object without looking like a client leaving. An automation
// server ends when its last object goes, so a half-made object counted in and out again could
// otherwise end the program.
void TestCom::createInstanceFailures()
{
    QFETCH(TGUID, iid);
    QFETCH(bool, withOutput);
    QFETCH(HRESULT, expected);

    TCounterClass counterClass;
    // A server started for clients, which ends when it has nothing left to
    // serve.
    counterClass.server.SetStartMode(smAutomation);
    void *found = &unsetOutput;
    QCOMPARE(counterClass.factory->CreateInstance(nullptr, iid, withOutput ? &found : nullptr), expected);
    // Without an output the call never saw found, which then still holds its starting address.
    if (withOutput)
        QCOMPARE(found, nullptr);
    // Nothing stays behind.
    QCOMPARE(TCounter::destroyed, TCounter::created);
    QCOMPARE(counterClass.server.ObjectCount(), 0);
    // Nothing was handed out, so nothing was the last to go.
    QVERIFY(!programEnds(300));

    // The first object handed out and let go of is.
    QCOMPARE(counterClass.factory->CreateInstance(nullptr, IID_ICounter, &found), S_OK);
    QCOMPARE(counterClass.server.ObjectCount(), 1);
    static_cast<ICounter *>(found)->Release();
    QCOMPARE(counterClass.server.ObjectCount(), 0);
    QVERIFY(programEnds(3000));
}

// Locks and living objects share one count: two locks and an object make 3. Each LockServer(true)
// needs its own LockServer(false), or the count would not return to 0.
void TestCom::lockServer()
{
    TCounterClass counterClass;
    TComObjectFactory &factory = *counterClass.factory;
    QCOMPARE(factory.LockServer(true), S_OK);
    QCOMPARE(counterClass.server.ObjectCount(), 1);
    QCOMPARE(factory.LockServer(true), S_OK);
    QCOMPARE(counterClass.server.ObjectCount(), 2);

    void *found = nullptr;
    QCOMPARE(factory.CreateInstance(nullptr, IID_ICounter, &found), S_OK);
    QCOMPARE(counterClass.server.ObjectCount(), 3);
    static_cast<ICounter *>(found)->Release();
    QCOMPARE(counterClass.server.ObjectCount(), 2);

    QCOMPARE(factory.LockServer(false), S_OK);
    QCOMPARE(counterClass.server.ObjectCount(), 1);
    QCOMPARE(factory.LockServer(false), S_OK);
    QCOMPARE(counterClass.server.ObjectCount(), 0);
}

void TestCom::directObjectNotCounted()
{
    // Without a factory for its class, there is none to link to.
    {
        const TComPtr<ICounter> unlinked(new TCounter);
        QCOMPARE(static_cast<TCounter *>(unlinked.get())->Factory(), nullptr);
    }

    // Must come after the first object, because a counter finds its factory by class as it is
    // constructed. With the factory registered earlier, that object would have been linked too.
    TCounterClass counterClass;
    {
        auto *object = new TCounter;
        const TComPtr<ICounter> counter(object);
        QCOMPARE(object->Factory(), counterClass.factory.get());
        // An object made with new gets its factory for information only. The flag keeps it out of
        // the server's count, both when it is made and when it goes.
        QVERIFY(object->nonCountedObject());
        QCOMPARE(object->Controller(), nullptr);
        QCOMPARE(object->RefCount(), ULONG(1));
        QCOMPARE(counterClass.server.ObjectCount(), 0);
    }
    QCOMPARE(TCounter::destroyed, 2);
    // Nor does it count out when it goes.
    QCOMPARE(counterClass.server.ObjectCount(), 0);
}

// factory outlives the scope that owns the object it points to. Afterwards it is only compared
// with the entries in the manager's list and never followed.
void TestCom::classManager()
{
    TComObjectFactory *factory = nullptr;
    {
        TCounterClass counterClass;
        factory = counterClass.factory.get();
        QCOMPARE(ComClassManager().GetFactoryFromClass(typeid(TCounter)), factory);
        QCOMPARE(ComClassManager().GetFactoryFromClassID(CLASS_Counter), factory);
        const auto &factories = ComClassManager().Factories();
        // Exactly one entry: a factory listed twice could leave a dangling pointer behind when it
        // is removed.
        QCOMPARE(std::count(factories.begin(), factories.end(), factory), std::ptrdiff_t(1));
        QCOMPARE(ComClassManager().GetFactoryFromClass(typeid(TController)), nullptr);
        QCOMPARE(ComClassManager().GetFactoryFromClassID(IID_IMissing), nullptr);
    }
    // A factory that went is found no more; the others still are.
    QCOMPARE(ComClassManager().GetFactoryFromClass(typeid(TCounter)), nullptr);
    QCOMPARE(ComClassManager().GetFactoryFromClassID(CLASS_Counter), nullptr);
    const auto &factories = ComClassManager().Factories();
    QCOMPARE(std::count(factories.begin(), factories.end(), factory), std::ptrdiff_t(0));
    QCOMPARE(ComClassManager().GetFactoryFromClassID(CLASS_DocHostUIHandler), &docHostUIHandlerFactory());
    QCOMPARE(ComClassManager().GetFactoryFromClass(typeid(TDocHostUIHandler)), &docHostUIHandlerFactory());
}

void TestCom::handlerAnswers_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<HRESULT>("expected");
    QTest::addColumn<TOutput>("output");

    // S_OK tells the browser control that the host has dealt with the menu, so the control does
    // not show its own.
    QTest::newRow("ShowContextMenu") << QByteArray("ShowContextMenu") << S_OK << TOutput::None;
    QTest::newRow("GetHostInfo") << QByteArray("GetHostInfo") << E_NOTIMPL << TOutput::Untouched;
    QTest::newRow("ShowUI") << QByteArray("ShowUI") << E_NOTIMPL << TOutput::None;
    QTest::newRow("HideUI") << QByteArray("HideUI") << E_NOTIMPL << TOutput::None;
    QTest::newRow("UpdateUI") << QByteArray("UpdateUI") << E_NOTIMPL << TOutput::None;
    QTest::newRow("EnableModeless") << QByteArray("EnableModeless") << E_NOTIMPL << TOutput::None;
    QTest::newRow("OnDocWindowActivate") << QByteArray("OnDocWindowActivate") << E_NOTIMPL << TOutput::None;
    QTest::newRow("OnFrameWindowActivate") << QByteArray("OnFrameWindowActivate") << E_NOTIMPL << TOutput::None;
    QTest::newRow("ResizeBorder") << QByteArray("ResizeBorder") << E_NOTIMPL << TOutput::None;
    QTest::newRow("TranslateAccelerator") << QByteArray("TranslateAccelerator") << E_NOTIMPL << TOutput::None;
    QTest::newRow("GetOptionKeyPath") << QByteArray("GetOptionKeyPath") << E_NOTIMPL << TOutput::Untouched;
    // The three rows marked Cleared are methods that return an interface pointer. It must be null
    // after the failure, as a caller could otherwise use or release whatever the variable held
    // before.
    QTest::newRow("GetDropTarget") << QByteArray("GetDropTarget") << E_NOTIMPL << TOutput::Cleared;
    QTest::newRow("GetExternal") << QByteArray("GetExternal") << E_NOTIMPL << TOutput::Cleared;
    QTest::newRow("TranslateUrl") << QByteArray("TranslateUrl") << E_NOTIMPL << TOutput::Untouched;
    QTest::newRow("FilterDataObject") << QByteArray("FilterDataObject") << E_NOTIMPL << TOutput::Cleared;
}

void TestCom::handlerAnswers()
{
    QFETCH(QByteArray, method);
    QFETCH(HRESULT, expected);
    QFETCH(TOutput, output);

    auto *object = new TDocHostUIHandler;
    const TComPtr<IDocHostUIHandler> handler(object);
    TController held;
    // An empty answer fails the row with the method's name before the result is read.
    const std::optional<THandlerAnswer> answer = ask(*handler.get(), method, &held);
    QVERIFY2(answer, method.constData());
    QCOMPARE(answer->result, expected);
    QCOMPARE(answer->output, output);
    // What the caller's variable held is the caller's: neither kept nor let go of.
    QCOMPARE(held.references, ULONG(0));
    QCOMPARE(object->RefCount(), ULONG(1));
}

// The methods that clear an output must look at the pointer before writing through it. A null one
// changes nothing about the answer, which is the same as in the table above and not E_POINTER.
void TestCom::handlerTakesNullOutputs()
{
    const TComPtr<IDocHostUIHandler> handler(new TDocHostUIHandler);
    QCOMPARE(handler->ShowContextMenu(CONTEXT_MENU_DEFAULT, nullptr, nullptr, nullptr), S_OK);
    QCOMPARE(handler->GetHostInfo(nullptr), E_NOTIMPL);
    QCOMPARE(handler->GetOptionKeyPath(nullptr, 0), E_NOTIMPL);
    QCOMPARE(handler->GetDropTarget(nullptr, nullptr), E_NOTIMPL);
    QCOMPARE(handler->GetExternal(nullptr), E_NOTIMPL);
    QCOMPARE(handler->TranslateUrl(0, nullptr, nullptr), E_NOTIMPL);
    QCOMPARE(handler->FilterDataObject(nullptr, nullptr), E_NOTIMPL);
}

void TestCom::handlerFactory()
{
    const TComObjectFactory &factory = docHostUIHandlerFactory();
    // Compares addresses: the handler's factory belongs to the program's own server, unlike the
    // factories of the counter tests, which bring their own.
    QCOMPARE(&factory.ComServer(), &ComServer());
    QVERIFY(factory.ComClass() == typeid(TDocHostUIHandler));
    QCOMPARE(factory.ClassID().toString(), ClassIdText);
    QCOMPARE(factory.ClassID(), CLASS_DocHostUIHandler);
    QCOMPARE(factory.ClassName(), QStringLiteral("DocHostUIHandler"));
    QCOMPARE(factory.Description(), DescriptionText);
    QCOMPARE(factory.Instancing(), ciMultiInstance);
    QCOMPARE(factory.ThreadingModel(), tmSingle);
    QCOMPARE(factory.ProgID(), handlerProgId());
    // This is the interface's identifier, not the class's. Browser controls query for exactly this
    // value, so a wrong digit would leave the handler unused.
    QCOMPARE(IID_IDocHostUIHandler.toString(), QStringLiteral("{BD3F23C0-D43E-11CF-893B-00AA00BDCE1A}"));
}

void TestCom::handlerInterface()
{
    // The page view's own handler: linked to its class, not counted.
    auto *object = new TDocHostUIHandler;
    const TComPtr<IDocHostUIHandler> handler(object);
    QCOMPARE(object->Factory(), &docHostUIHandlerFactory());
    QVERIFY(object->nonCountedObject());
    const auto found = TComPtr<IDocHostUIHandler>::query(handler.get());
    QCOMPARE(found.get(), static_cast<IDocHostUIHandler *>(object));
    QCOMPARE(object->RefCount(), ULONG(2));
    const auto unknown = TComPtr<IUnknown>::query(found.get(), IID_IUnknown);
    const auto again = TComPtr<IDocHostUIHandler>::query(unknown.get());
    QCOMPARE(again.get(), found.get());

    // A client's handler counts on the program's server while it lives.
    const int objects = ComServer().ObjectCount();
    void *created = &unsetOutput;
    QCOMPARE(docHostUIHandlerFactory().CreateInstance(nullptr, IID_IDocHostUIHandler, &created), S_OK);
    auto client = TComPtr<IDocHostUIHandler>::adopt(static_cast<IDocHostUIHandler *>(created));
    QVERIFY(client);
    QCOMPARE(ComServer().ObjectCount(), objects + 1);
    QCOMPARE(client->ShowContextMenu(CONTEXT_MENU_DEFAULT, nullptr, nullptr, nullptr), S_OK);
    client.reset();
    QCOMPARE(ComServer().ObjectCount(), objects);
}

// Runs the tests under a QCoreApplication, which needs no display.
QTEST_GUILESS_MAIN(TestCom)

#include "tst_com.moc"
