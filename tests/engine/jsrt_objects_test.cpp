// Objects, properties, arrays and external objects, through the DLL's exports.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/engine_fixture.h"

namespace {

// Non-null, yet never handed out by the engine: calls given it must reject the handle instead of
// following it.
const JsValueRef kBogus = reinterpret_cast<JsValueRef>(0x5678);

// Both are filled by CountFinalize and reset in ObjectsTest::SetUp.
int gFinalized = 0;
std::vector<void*> gFinalizedData;

// Runs during a sweep or a disposal, so it touches only native data and makes no engine call. The
// pointer is stored, not read, so it may be a tag or the address of something already gone.
void CHAKRA_CALLBACK CountFinalize(void* data) {
    ++gFinalized;
    gFinalizedData.push_back(data);
}

// makeExternal(tag): a new external object whose data is the tag.
JsValueRef CHAKRA_CALLBACK MakeExternal(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    int tag = 0;
    // arguments[0] is `this`, so the tag is at index 1 and a call without arguments keeps tag 0.
    if (count > 1) Jsrt().JsNumberToInt(arguments[1], &tag);
    JsValueRef object = nullptr;
    // The number itself travels as the pointer: makeExternal(2) gives data 0x2, which nothing
    // dereferences.
    Jsrt().JsCreateExternalObject(reinterpret_cast<void*>(static_cast<intptr_t>(tag)), CountFinalize, &object);
    return object;
}

// What keep() and drop() hold: the handle only in the heap, as the host's
// tables hold theirs, and the counts the engine reported.
struct Kept {
    // The vector's storage is on the heap, so a handle here is not found on the stack and only
    // JsAddRef can keep its object alive.
    std::vector<JsValueRef> values;
    std::vector<unsigned> counts;
} gKept;

JsValueRef CHAKRA_CALLBACK Keep(JsValueRef, bool, JsValueRef* arguments, unsigned short count, void*) {
    unsigned refs = 0;
    // The handle is stored only after JsAddRef succeeded, so each entry in values stands for one
    // reference held.
    if (count > 1 && Jsrt().JsAddRef(arguments[1], &refs) == JsNoError) {
        gKept.values.push_back(arguments[1]);
        gKept.counts.push_back(refs);
    }
    return nullptr;
}

JsValueRef CHAKRA_CALLBACK Drop(JsValueRef, bool, JsValueRef*, unsigned short, void*) {
    unsigned refs = 0;
    // Releases the newest handle first and removes it only on success. With nothing kept the call
    // does nothing, and no count is logged.
    if (!gKept.values.empty() && Jsrt().JsRelease(gKept.values.back(), &refs) == JsNoError) {
        gKept.values.pop_back();
        gKept.counts.push_back(refs);
    }
    return nullptr;
}

struct AccessorLog {
    // -1 means never called, which differs from a call with 0 arguments.
    int getterCount = -1;
    int setterCount = -1;
};

JsValueRef CHAKRA_CALLBACK Getter(JsValueRef, bool, JsValueRef*, unsigned short count, void* state) {
    static_cast<AccessorLog*>(state)->getterCount = count;
    JsValueRef value = nullptr;
    // One less than the 42 the test expects from `target.size + 1`, so the sum shows that the
    // getter's result reached the script.
    Jsrt().JsIntToNumber(41, &value);
    return value;
}

JsValueRef CHAKRA_CALLBACK Setter(JsValueRef, bool, JsValueRef*, unsigned short count, void* state) {
    static_cast<AccessorLog*>(state)->setterCount = count;
    return nullptr;
}

class ObjectsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The counters are cleared at the start, because disposing of the previous test's runtime
        // can run finalizers after that test's body has ended.
        gFinalized = 0;
        gFinalizedData.clear();
        gKept = Kept();
    }
    // Keeps handles of earlier calls out of the words below the caller.
    __attribute__((noinline)) void Collect() {
        // Overwrites 16384 bytes of stack below the caller, where dead frames may still hold
        // handles that would keep objects alive. Being volatile, the writes can't be optimised
        // away, and noinline gives the buffer a frame of its own.
        volatile char scrub[16384];
        for (auto& byte : scrub) byte = 0;
        EXPECT_TRUE(Ok(js.JsCollectGarbage(runtime)));
    }
    // The parentheses make the braces parse as an object literal; alone at the start of a script
    // they would be a block.
    JsValueRef Descriptor(const std::wstring& script) { return Run(L"(" + script + L")"); }
};

TEST_F(ObjectsTest, ObjectsKeepOneHandle) {
    // Handles are compared as plain pointers throughout this test: the same object must give the
    // same handle by whichever route it is reached.
    JsValueRef global[2];
    ASSERT_TRUE(Ok(js.JsGetGlobalObject(&global[0])));
    ASSERT_TRUE(Ok(js.JsGetGlobalObject(&global[1])));
    EXPECT_EQ(global[0], global[1]);
    EXPECT_EQ(Run(L"this"), global[0]);
    // The host keys its listeners by the function's handle.
    Run(L"var listener = function () {}; var holder = { again: listener };");
    EXPECT_EQ(Global(L"listener"), Get(Global(L"holder"), L"again"));
    EXPECT_EQ(Run(L"listener"), Global(L"listener"));
    EXPECT_NE(Run(L"({})"), Run(L"({})"));

    JsValueRef object = nullptr;
    ASSERT_TRUE(Ok(js.JsCreateObject(&object)));
    SetGlobal(L"made", object);
    EXPECT_EQ(Text(Run(L"Object.getPrototypeOf(made) === Object.prototype")), L"true");
    EXPECT_EQ(js.JsCreateObject(nullptr), JsErrorNullArgument);
}

// Static storage lies outside the stack, so the handle can't survive by being found there.
JsValueRef gGlobalKept = nullptr;

TEST_F(ObjectsTest, GlobalObjectHandleStaysValidOffTheStack) {
    // Kept in static storage without JsAddRef, as the host keeps it.
    ASSERT_TRUE(Ok(js.JsGetGlobalObject(&gGlobalKept)));
    Run(L"var marker = 'global';");
    // Makes enough new handles to set off automatic sweeps before the explicit one.
    for (int i = 0; i < 20000; ++i) Number(i);
    Collect();
    JsValueRef value = nullptr;
    EXPECT_TRUE(Ok(js.JsGetProperty(gGlobalKept, Id(L"marker"), &value)));
    EXPECT_EQ(Text(value), L"global");
}

TEST_F(ObjectsTest, PropertyIdsAreInterned) {
    EXPECT_EQ(Id(L"name"), Id(L"name"));
    EXPECT_NE(Id(L"name"), Id(L"other"));
    // Digits name array indexes.
    JsValueRef array = Run(L"['first', 'second']");
    EXPECT_EQ(Text(Get(array, L"1")), L"second");
    // Starts non-null, so the null check below proves that the failed call cleared it.
    JsPropertyIdRef id = kBogus;
    EXPECT_EQ(js.JsGetPropertyIdFromName(nullptr, &id), JsErrorNullArgument);
    EXPECT_EQ(id, nullptr);
    EXPECT_EQ(js.JsGetPropertyIdFromName(L"x", nullptr), JsErrorNullArgument);
}

TEST_F(ObjectsTest, GetAndSetFollowThePrototypeChain) {
    // The accessor pair is on base, while the calls below go through child, so both have to walk
    // the prototype chain.
    Run(L"var log = []; var base = { get seen() { return 'from getter'; }, set seen(v) { log.push(v); } };"
        L" var child = Object.create(base);");
    JsValueRef child = Global(L"child");
    EXPECT_EQ(Text(Get(child, L"seen")), L"from getter");
    EXPECT_EQ(Text(Get(child, L"missing")), L"undefined");
    // Runs the inherited setter, which pushes the text to log; child gets no property of its own
    // named `seen`.
    ASSERT_TRUE(Ok(js.JsSetProperty(child, Id(L"seen"), String(L"written"), true)));
    // Nothing on the chain has this name, so the write creates an own property with all three
    // attributes true.
    ASSERT_TRUE(Ok(js.JsSetProperty(child, Id(L"fresh"), Number(3), false)));
    EXPECT_EQ(Text(Run(L"log.join() + ' ' + child.fresh + ' ' + JSON.stringify(Object.getOwnPropertyDescriptor(child, 'fresh'))")),
              L"written 3 {\"value\":3,\"writable\":true,\"enumerable\":true,\"configurable\":true}");
    // A throwing getter is a script exception.
    Run(L"var trap = { get boom() { throw new RangeError('getter'); } };");
    // Preset to a non-null value, so the null below comes from the failing call.
    JsValueRef value = kBogus;
    EXPECT_EQ(js.JsGetProperty(Global(L"trap"), Id(L"boom"), &value), JsErrorScriptException);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(TakeException(), L"RangeError: getter");
}

TEST_F(ObjectsTest, StrictRulesDecideWhetherADroppedWriteThrows) {
    Run(L"var frozen = Object.freeze({ kept: 1 });");
    JsValueRef frozen = Global(L"frozen");
    // With strict off, the write is dropped and the call still reports success; the same write
    // with strict on throws a TypeError.
    EXPECT_TRUE(Ok(js.JsSetProperty(frozen, Id(L"kept"), Number(2), false)));
    EXPECT_TRUE(Ok(js.JsSetProperty(frozen, Id(L"added"), Number(2), false)));
    EXPECT_EQ(js.JsSetProperty(frozen, Id(L"kept"), Number(2), true), JsErrorScriptException);
    // rfind at position 0 is a prefix test, so the wording after the error's name is free to
    // differ. Taking the exception also clears it for the next call.
    EXPECT_EQ(TakeException().rfind(L"TypeError", 0), 0u);
    EXPECT_EQ(js.JsSetProperty(frozen, Id(L"added"), Number(2), true), JsErrorScriptException);
    EXPECT_EQ(TakeException().rfind(L"TypeError", 0), 0u);
    // Neither the silent nor the throwing writes changed the object.
    EXPECT_EQ(Text(Run(L"frozen.kept + ' ' + ('added' in frozen)")), L"1 false");
}

TEST_F(ObjectsTest, PropertyCallsCheckTheirArguments) {
    JsValueRef value = nullptr;
    JsValueRef number = Number(1);
    JsValueRef object = Run(L"({})");
    EXPECT_EQ(js.JsGetProperty(number, Id(L"x"), &value), JsErrorArgumentNotObject);
    // In script 's'.length works by boxing the string; this call doesn't box and wants a real
    // object.
    EXPECT_EQ(js.JsGetProperty(String(L"s"), Id(L"length"), &value), JsErrorArgumentNotObject);
    EXPECT_EQ(js.JsSetProperty(number, Id(L"x"), number, true), JsErrorArgumentNotObject);
    // A handle the engine doesn't know is an invalid argument, whereas a known value of the wrong
    // kind is reported as not an object.
    EXPECT_EQ(js.JsGetProperty(kBogus, Id(L"x"), &value), JsErrorInvalidArgument);
    EXPECT_EQ(js.JsGetProperty(nullptr, Id(L"x"), &value), JsErrorInvalidArgument);
    EXPECT_EQ(js.JsGetProperty(object, kBogus, &value), JsErrorInvalidArgument);
    EXPECT_EQ(js.JsGetProperty(object, number, &value), JsErrorInvalidArgument);  // a value is no property id
    EXPECT_EQ(js.JsSetProperty(object, Id(L"x"), kBogus, true), JsErrorInvalidArgument);
    EXPECT_EQ(js.JsGetProperty(object, Id(L"x"), nullptr), JsErrorNullArgument);
    EXPECT_EQ(js.JsGetIndexedProperty(number, number, &value), JsErrorArgumentNotObject);
    EXPECT_EQ(js.JsSetIndexedProperty(object, kBogus, number), JsErrorInvalidArgument);
}

TEST_F(ObjectsTest, DefinePropertyReadsTheDescriptor) {
    JsValueRef target = Run(L"var target = {}; target");
    bool defined = false;
    ASSERT_TRUE(Ok(js.JsDefineProperty(target, Id(L"version"),
                                       Descriptor(L"{ value: 'v1', writable: false, enumerable: true, configurable: false }"),
                                       &defined)));
    EXPECT_TRUE(defined);
    // The script isn't strict, so assigning to the read-only property is dropped without an
    // exception, and the descriptor still shows v1.
    EXPECT_EQ(Text(Run(L"target.version = 'v2'; JSON.stringify(Object.getOwnPropertyDescriptor(target, 'version'))")),
              L"{\"value\":\"v1\",\"writable\":false,\"enumerable\":true,\"configurable\":false}");
    // Omitted fields are false.
    ASSERT_TRUE(Ok(js.JsDefineProperty(target, Id(L"bare"), Descriptor(L"{ value: 1 }"), &defined)));
    // `bare` exists but isn't enumerable, so Object.keys lists `version` alone.
    EXPECT_EQ(Text(Run(L"Object.keys(target).join()")), L"version");

    // Accessors backed by natives: the getter gets `this` only, the setter the value too.
    AccessorLog log;
    // Both functions get &log as their state, so it has to stay in scope while script can touch
    // `size`.
    JsValueRef getter = nullptr;
    JsValueRef setter = nullptr;
    ASSERT_TRUE(Ok(js.JsCreateFunction(Getter, &log, &getter)));
    ASSERT_TRUE(Ok(js.JsCreateFunction(Setter, &log, &setter)));
    // The natives exist only as handles and can't be written into the script text, so get and set
    // are added to the descriptor afterwards.
    JsValueRef accessor = Run(L"({ enumerable: true, configurable: false })");
    ASSERT_TRUE(Ok(js.JsSetProperty(accessor, Id(L"get"), getter, true)));
    ASSERT_TRUE(Ok(js.JsSetProperty(accessor, Id(L"set"), setter, true)));
    ASSERT_TRUE(Ok(js.JsDefineProperty(target, Id(L"size"), accessor, &defined)));
    // The setter ignores the 7; the getter then returns 41, and 41 + 1 is 42.
    EXPECT_EQ(Text(Run(L"target.size = 7; target.size + 1")), L"42");
    EXPECT_EQ(log.getterCount, 1);
    EXPECT_EQ(log.setterCount, 2);

    // Preset to true, so the false below shows that the failing call wrote it.
    defined = true;
    // A descriptor can't hold both a value and a getter, so reading it throws.
    EXPECT_EQ(js.JsDefineProperty(target, Id(L"mixed"), Descriptor(L"{ value: 1, get: function () {} }"), &defined),
              JsErrorScriptException);
    EXPECT_FALSE(defined);
    EXPECT_EQ(TakeException().rfind(L"TypeError", 0), 0u);
    EXPECT_EQ(js.JsDefineProperty(target, Id(L"version"), Descriptor(L"{ value: 'again' }"), &defined),
              JsErrorScriptException);  // not configurable
    // Clears the pending exception so that it can't affect the calls below.
    TakeException();
    EXPECT_EQ(js.JsDefineProperty(target, Id(L"x"), Number(1), &defined), JsErrorArgumentNotObject);
    EXPECT_EQ(js.JsDefineProperty(target, Id(L"x"), accessor, nullptr), JsErrorNullArgument);
}

TEST_F(ObjectsTest, SetPrototypeTakesAnObjectOrNull) {
    // The trailing name is the script's completion value, which Run returns; the var also leaves a
    // global for the later scripts.
    JsValueRef object = Run(L"var object = {}; object");
    JsValueRef proto = Run(L"var proto = { inherited: 'yes' }; proto");
    ASSERT_TRUE(Ok(js.JsSetPrototype(object, proto)));
    EXPECT_EQ(Text(Run(L"object.inherited")), L"yes");
    JsValueRef null = nullptr;
    ASSERT_TRUE(Ok(js.JsGetNullValue(&null)));
    ASSERT_TRUE(Ok(js.JsSetPrototype(object, null)));
    // Asks through Object.getPrototypeOf because the object no longer inherits anything, not even
    // toString.
    EXPECT_EQ(Text(Run(L"Object.getPrototypeOf(object)")), L"null");

    EXPECT_EQ(js.JsSetPrototype(proto, proto), JsErrorScriptException);  // a cycle
    EXPECT_EQ(TakeException().rfind(L"TypeError", 0), 0u);
    EXPECT_EQ(js.JsSetPrototype(object, Number(1)), JsErrorArgumentNotObject);
    EXPECT_EQ(js.JsSetPrototype(Number(1), proto), JsErrorArgumentNotObject);
    EXPECT_EQ(js.JsSetPrototype(object, kBogus), JsErrorInvalidArgument);
}

TEST_F(ObjectsTest, ArraysAndIndexedAccess) {
    JsValueRef array = nullptr;
    ASSERT_TRUE(Ok(js.JsCreateArray(3, &array)));
    SetGlobal(L"array", array);
    JsValueType type = JsUndefined;
    EXPECT_TRUE(Ok(js.JsGetValueType(array, &type)));
    EXPECT_EQ(type, JsArray);
    // The length is 3, but the slots are holes: index 0 doesn't exist yet.
    EXPECT_EQ(Text(Run(L"array.length + ' ' + (0 in array)")), L"3 false");

    // Number and string keys name the same slots: 1 is written by number and read by string, and 2
    // the other way round.
    ASSERT_TRUE(Ok(js.JsSetIndexedProperty(array, Number(1), String(L"one"))));
    ASSERT_TRUE(Ok(js.JsSetIndexedProperty(array, String(L"2"), Number(2))));
    JsValueRef value = nullptr;
    ASSERT_TRUE(Ok(js.JsGetIndexedProperty(array, String(L"1"), &value)));
    EXPECT_EQ(Text(value), L"one");
    ASSERT_TRUE(Ok(js.JsGetIndexedProperty(array, Number(2), &value)));
    EXPECT_EQ(Text(value), L"2");
    // Index 0 is still a hole and joins as empty text, hence the leading bar.
    EXPECT_EQ(Text(Run(L"array.join('|')")), L"|one|2");

    // Any object, any key.
    JsValueRef object = Run(L"({})");
    ASSERT_TRUE(Ok(js.JsSetIndexedProperty(object, String(L"key"), Number(5))));
    ASSERT_TRUE(Ok(js.JsGetIndexedProperty(object, String(L"key"), &value)));
    EXPECT_EQ(Text(value), L"5");

    // 2^32 - 1 is the greatest length a JavaScript array can have. Real storage for that many
    // slots would not fit in the fixture's 50,000,000-byte limit, so the length alone must not
    // reserve it.
    ASSERT_TRUE(Ok(js.JsCreateArray(4294967295u, &array)));
    EXPECT_EQ(Text(Get(array, L"length")), L"4294967295");
}

TEST_F(ObjectsTest, ExternalObjectsCarryTheirData) {
    // The engine gets only the address of this local. CountFinalize may run after the test body
    // has ended, which is fine because it doesn't read through the pointer.
    int data = 7;
    JsValueRef external = nullptr;
    ASSERT_TRUE(Ok(js.JsCreateExternalObject(&data, CountFinalize, &external)));
    void* read = nullptr;
    bool has = false;
    ASSERT_TRUE(Ok(js.JsGetExternalData(external, &read)));
    EXPECT_EQ(read, &data);
    ASSERT_TRUE(Ok(js.JsHasExternalData(external, &has)));
    EXPECT_TRUE(has);
    JsValueType type = JsUndefined;
    EXPECT_TRUE(Ok(js.JsGetValueType(external, &type)));
    EXPECT_EQ(type, JsObject);

    // An ordinary, extensible object.
    SetGlobal(L"external", external);
    EXPECT_EQ(Text(Run(L"external.method = function () { return 'added'; };"
                       L" (Object.getPrototypeOf(external) === Object.prototype) + ' ' + external.method()")),
              L"true added");

    JsValueRef empty = nullptr;
    ASSERT_TRUE(Ok(js.JsCreateExternalObject(nullptr, nullptr, &empty)));
    // Null is legal data, so the variable starts non-null to tell a stored null from an untouched
    // result.
    read = &data;
    ASSERT_TRUE(Ok(js.JsGetExternalData(empty, &read)));
    EXPECT_EQ(read, nullptr);

    // Anything else has no data.
    for (JsValueRef other : {Run(L"({})"), Number(1), Run(L"(function () {})")}) {
        // Both results are preset on each pass to the opposite of what is expected, so values left
        // from the previous pass can't satisfy the checks.
        has = true;
        read = &data;
        EXPECT_TRUE(Ok(js.JsHasExternalData(other, &has)));
        EXPECT_FALSE(has);
        // Asking whether there is data succeeds with false, but asking for the data itself is an
        // error.
        EXPECT_EQ(js.JsGetExternalData(other, &read), JsErrorInvalidArgument);
        EXPECT_EQ(read, nullptr);
    }
    EXPECT_EQ(js.JsHasExternalData(kBogus, &has), JsErrorInvalidArgument);
    EXPECT_EQ(js.JsCreateExternalObject(&data, nullptr, nullptr), JsErrorNullArgument);
    // `external` is still reachable through its global, and `empty` has no finalizer to count.
    EXPECT_EQ(gFinalized, 0);
}

TEST_F(ObjectsTest, UnreachableExternalObjectsAreFinalizedOnce) {
    DefineNative(L"makeExternal", MakeExternal);
    // Tag 1 stays reachable through a global. Tags 2 and 3 are created and dropped inside a
    // function that has returned, so nothing refers to them.
    Run(L"var kept = makeExternal(1); (function () { makeExternal(2); makeExternal(3); })();");
    Collect();
    EXPECT_EQ(gFinalized, 2);
    // The order of finalization isn't fixed, so the tags are sorted before they are compared.
    std::sort(gFinalizedData.begin(), gFinalizedData.end());
    EXPECT_EQ(gFinalizedData, (std::vector<void*>{reinterpret_cast<void*>(2), reinterpret_cast<void*>(3)}));
    Run(L"kept = null;");
    Collect();
    // The second sweep would push the count past 3 if an object could be finalized twice.
    Collect();
    EXPECT_EQ(gFinalized, 3);
}

TEST_F(ObjectsTest, AddRefKeepsAnUnreachableObjectAlive) {
    DefineNative(L"makeExternal", MakeExternal);
    DefineNative(L"keep", Keep);
    DefineNative(L"drop", Drop);
    // `x` is local to the function, so after it returns only the two references taken by keep hold
    // the object.
    Run(L"(function () { var x = makeExternal(9); keep(x); keep(x); })()");
    for (int i = 0; i < 20000; ++i) Number(i);  // enough new handles for automatic sweeps
    Collect();
    EXPECT_EQ(gFinalized, 0);
    EXPECT_EQ(gKept.counts, (std::vector<unsigned>{1, 2}));
    void* data = nullptr;
    // The handle must still work, not merely be unfinalized.
    EXPECT_TRUE(Ok(js.JsGetExternalData(gKept.values.front(), &data)));
    EXPECT_EQ(data, reinterpret_cast<void*>(9));

    // The count goes from 2 to 1, so the sweep must leave the object alone; the next drop takes it
    // to 0.
    Run(L"drop()");
    Collect();
    EXPECT_EQ(gFinalized, 0);  // one count is left
    Run(L"drop()");
    Collect();
    EXPECT_EQ(gFinalized, 1);
    // Two keeps gave 1 and 2, and two drops gave 1 and 0.
    EXPECT_EQ(gKept.counts, (std::vector<unsigned>{1, 2, 1, 0}));

    // Preset to a non-zero value, so the 0 below comes from the failed call.
    unsigned count = 5;
    EXPECT_EQ(js.JsAddRef(kBogus, &count), JsErrorInvalidArgument);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(js.JsRelease(nullptr, &count), JsErrorInvalidArgument);
    // Property ids and contexts count too.
    EXPECT_TRUE(Ok(js.JsAddRef(Id(L"name"), &count)));
    EXPECT_TRUE(Ok(js.JsAddRef(context, &count)));
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(Ok(js.JsRelease(context, &count)));
    EXPECT_EQ(count, 0u);
}

TEST_F(ObjectsTest, HandlesOnTheStackSurviveSweeps) {
    // These handles live only in this function's locals, with no JsAddRef and no script variable.
    // The sweeps set off by the loop, and then the explicit one, must find them there.
    JsValueRef object = Run(L"({ mark: 'still here' })");
    JsValueRef number = Number(2.5);
    for (int i = 0; i < 50000; ++i) Number(i);
    EXPECT_EQ(Text(Get(object, L"mark")), L"still here");
    EXPECT_EQ(Text(number), L"2.5");
    Collect();
    EXPECT_EQ(Text(Get(object, L"mark")), L"still here");
}

TEST_F(ObjectsTest, DroppedHandlesAreReleasedByAutomaticSweeps) {
    for (int i = 0; i < 50000; ++i) {
        // The handle goes out of scope on each pass, so at most a few objects are still held at
        // any moment.
        JsValueRef object = nullptr;
        ASSERT_TRUE(Ok(js.JsCreateExternalObject(nullptr, CountFinalize, &object)));
    }
    // Collect isn't called, so this count comes from automatic sweeps. It stays below 50000
    // because the newest objects may not have been swept yet when the loop ends.
    EXPECT_GT(gFinalized, 30000);
}

TEST_F(ObjectsTest, DisposeFinalizesWhatIsLeft) {
    DefineNative(L"makeExternal", MakeExternal);
    // Both objects are held by globals, so no sweep would free them; only the disposal can run
    // their finalizers.
    Run(L"var a = makeExternal(1), b = makeExternal(2);");
    // Must come first, since a runtime with a current context can't be disposed of.
    ASSERT_TRUE(Ok(js.JsSetCurrentContext(JS_INVALID_REFERENCE)));
    ASSERT_TRUE(Ok(js.JsDisposeRuntime(runtime)));
    // Tells TearDown that the runtime is already gone.
    runtime = nullptr;
    EXPECT_EQ(gFinalized, 2);
}

}  // namespace
