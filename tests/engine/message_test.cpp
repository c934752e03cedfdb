// Named messages: the three reaches, who is reached, payload conversion and
// routine handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/engine.h"

using namespace eng;

namespace {

// Sends messages through a small tree of objects and checks who answered, in what order and with
// what value. Handlers append a line to the shared list below, and a test compares that list with
// the lines it expects, and the engine's log where a message should be refused. The list outlives
// a single test, so the fixture empties it first, and a test that sends several times either
// empties it in between or expects the lines to add up.
std::vector<std::string> received;

struct FloatReceiver : Component {
    std::string id;
    explicit FloatReceiver(std::string i) : id(std::move(i)) {}
    // The id goes in front so that receivers of the same class can be told apart in the list:
    // "mid" hit with 5 writes "mid:5".
    void ApplyDamage(float d) { received.push_back(id + ":" + formatFloat(d)); }
    static void answers(AnswerTable& t) { t.on<&FloatReceiver::ApplyDamage>("ApplyDamage"); }
};
struct IntReceiver : Component {
    void ApplyDamage(int d) { received.push_back("int:" + std::to_string(d)); }
    static void answers(AnswerTable& t) { t.on<&IntReceiver::ApplyDamage>("ApplyDamage"); }
};
struct NoParamReceiver : Component {
    void ApplyDamage() { received.push_back("none"); }
    static void answers(AnswerTable& t) { t.on<&NoParamReceiver::ApplyDamage>("ApplyDamage"); }
};
// Declares no answers: objects carry it to show that having a component does not by itself make an
// object a receiver.
struct Bystander : Component {};

const Name kApplyDamage{"ApplyDamage"};
const Name kSetUp{"SetUp"};

// Two message structs that share the name "SetUp".
struct ShellSetUp {
    // This text appears in the log when the struct is refused, so the expected log lines below
    // depend on it.
    static constexpr const char* payloadName = "ShellSetUp";
    float damage = 0;
    float speed = 0;
};
struct FlareSetUp {
    static constexpr const char* payloadName = "FlareSetUp";
    float brightness = 0;
};
// Both typed messages wrap the same name. What keeps them apart is the struct type when compiling,
// and the struct carried in the payload when running.
const Message<ShellSetUp> kShellSetUp{kSetUp};
const Message<FlareSetUp> kFlareSetUp{kSetUp};

struct ShellReceiver : Component {
    ShellSetUp got;
    // The parameter is taken by value because a coroutine keeps its own copy of such a parameter
    // across co_await. With a reference, the last line could read a struct that is already
    // destroyed.
    Routine SetUp(ShellSetUp s) {
        got = s;
        received.push_back("setup");
        co_await seconds(0.1f);
        // The routine's own copy: the sender's struct is long gone.
        received.push_back("setup done " + formatFloat(s.speed));
    }
    static void answers(AnswerTable& t) { t.on<&ShellReceiver::SetUp>(kShellSetUp); }
};
struct FlareReceiver : Component {
    void SetUp(const FlareSetUp& f) { received.push_back("flare " + formatFloat(f.brightness)); }
    static void answers(AnswerTable& t) { t.on<&FlareReceiver::SetUp>(kFlareSetUp); }
};

// A typed name takes its own struct only; a plain name takes any payload.
template <class M, class P>
concept Sendable = requires(SceneObject& o, M m, P p) {
    // Turns the question whether this call compiles into a bool, so the asserts below can check a
    // rejected pairing without breaking the build.
    o.send(m, p);
};
static_assert(Sendable<Message<ShellSetUp>, ShellSetUp>);
static_assert(!Sendable<Message<ShellSetUp>, FlareSetUp>);
static_assert(!Sendable<Message<ShellSetUp>, float>);
static_assert(Sendable<Name, FlareSetUp>);

class MessageTest : public ::testing::Test {
protected:
    // Root has two children, mid and sibling, and leaf hangs under mid. Mid gets a silent
    // component ahead of its receiver, so finding the receiver means looking past the first
    // component.
    void SetUp() override {
        received.clear();
        root.addComponent<FloatReceiver>("root");
        mid.addComponent<Bystander>();
        mid.addComponent<FloatReceiver>("mid");
        leaf.addComponent<FloatReceiver>("leaf");
        sibling.addComponent<FloatReceiver>("sibling");
    }
    // Members are initialised in the order they are declared, so the engine must come first and
    // each parent before its children.
    Engine engine;
    SceneObject& root = engine.createObject("root");
    SceneObject& mid = engine.createObject("mid", &root.transform());
    SceneObject& leaf = engine.createObject("leaf", &mid.transform());
    SceneObject& sibling = engine.createObject("sibling", &root.transform());
};

TEST_F(MessageTest, ReachesFollowTheHierarchy) {
    struct Case {
        SceneObject* target;
        Reach reach;
        std::vector<std::string> expected;
    };
    // Upward visits the target, then each parent in turn. Downward finishes one branch before the
    // next, which puts leaf ahead of sibling.
    std::vector<Case> cases = {
        {&leaf, Reach::Object, {"leaf:5"}},
        {&leaf, Reach::Upward, {"leaf:5", "mid:5", "root:5"}},
        {&root, Reach::Downward, {"root:5", "mid:5", "leaf:5", "sibling:5"}},
    };
    for (const Case& c : cases) {
        received.clear();
        c.target->send(kApplyDamage, 5.f, c.reach);
        EXPECT_EQ(received, c.expected);
    }
}

TEST_F(MessageTest, InactiveObjectsAreNotReachedDisabledComponentsAre) {
    // Disabling the component does not silence it, while deactivating an object does: mid still
    // answers and sibling is missing from the list.
    mid.getComponent<FloatReceiver>()->setEnabled(false);
    sibling.setActive(false);
    root.send(kApplyDamage, 1.f, Reach::Downward);
    EXPECT_EQ(received, (std::vector<std::string>{"root:1", "mid:1", "leaf:1"}));
    received.clear();
    // Turning mid off takes leaf with it, so the target of the send is itself not reached. The
    // walk still goes on up to root.
    mid.setActive(false);
    leaf.send(kApplyDamage, 1.f, Reach::Upward);
    EXPECT_EQ(received, (std::vector<std::string>{"root:1"}));
}

TEST_F(MessageTest, UpwardFollowsReparentingAndReceiversAddedOrRemovedLater) {
    // A chain whose only receiver is added after the chain exists.
    auto& top = engine.createObject("top");
    auto& middle = engine.createObject("middle", &top.transform());
    auto& bottom = engine.createObject("bottom", &middle.transform());
    // This send finds nobody. It comes before the receiver is added so that a result remembered
    // from it would make the next check fail.
    bottom.send(kApplyDamage, 1.f, Reach::Upward);
    EXPECT_TRUE(received.empty());
    auto& late = top.addComponent<FloatReceiver>("top");
    bottom.send(kApplyDamage, 2.f, Reach::Upward);
    EXPECT_EQ(received, (std::vector<std::string>{"top:2"}));

    received.clear();
    middle.transform().setParent(&leaf.transform());  // now under root/mid/leaf
    bottom.send(kApplyDamage, 3.f, Reach::Upward);
    EXPECT_EQ(received, (std::vector<std::string>{"leaf:3", "mid:3", "root:3"}));

    received.clear();
    middle.transform().setParent(&top.transform());
    engine.destroy(late);
    engine.frame(0.02f);
    bottom.send(kApplyDamage, 4.f, Reach::Upward);
    EXPECT_TRUE(received.empty());
}

TEST_F(MessageTest, NumericPayloadsConvertTheSameForEveryReceiver) {
    auto& o = engine.createObject("o");
    o.addComponent<IntReceiver>();
    o.addComponent<FloatReceiver>("f");
    o.addComponent<NoParamReceiver>();
    struct Case {
        Payload payload;
        std::vector<std::string> expected;
    };
    // The receivers answer in the order they were added. Conversion to int drops the fraction
    // toward zero: -2.9 gives -2, not -3, and 0.75 gives 0.
    std::vector<Case> cases = {
        {Payload(-2.9f), {"int:-2", "f:-2.9", "none"}},
        {Payload(400), {"int:400", "f:400", "none"}},
        {Payload(0.75), {"int:0", "f:0.75", "none"}},
    };
    for (const Case& c : cases) {
        received.clear();
        o.send(kApplyDamage, c.payload);
        EXPECT_EQ(received, c.expected);
    }
}

TEST_F(MessageTest, UnconvertiblePayloadReachesNoOneAndIsLogged) {
    leaf.send(kApplyDamage, ShellSetUp{.damage = 1, .speed = 2});
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(
        engine.log().contains("Message \"ApplyDamage\" with ShellSetUp cannot reach FloatReceiver (takes float)"));
}

TEST_F(MessageTest, StructOfAnotherTypeReachesNoOneAndIsLogged) {
    auto& shell = engine.createObject("shell");
    shell.addComponent<ShellReceiver>();
    struct Case {
        Payload payload;
        const char* line;
    };
    const FlareSetUp flare{.brightness = 3};
    // Sent under the plain name, so the compiler does not catch the mismatch and it has to be
    // refused at run time. The empty payload is refused too, because the handler needs a struct.
    const Case cases[] = {
        {Payload(flare), "Message \"SetUp\" with FlareSetUp cannot reach ShellReceiver (takes ShellSetUp)"},
        {Payload(5.f), "Message \"SetUp\" with float cannot reach ShellReceiver (takes ShellSetUp)"},
        {Payload("shell"), "Message \"SetUp\" with string cannot reach ShellReceiver (takes ShellSetUp)"},
        {Payload(), "Message \"SetUp\" with nothing cannot reach ShellReceiver (takes ShellSetUp)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Clearing per case lets the exact comparison below prove that one line is written: the
        // refusal stands alone, without a second line about the required receiver.
        engine.log().clear();
        shell.send(kSetUp, c.payload, Reach::Upward, Receiver::Required);
        EXPECT_TRUE(received.empty());
        EXPECT_EQ(engine.log().lines(), (std::vector<std::string>{c.line}));
    }
    engine.run(0.2f, 0.02f);
    EXPECT_TRUE(received.empty()) << "no routine was started";
}

TEST_F(MessageTest, OneNameTwoStructsEachReachesOnlyItsOwnReceiver) {
    auto& shell = engine.createObject("shell");
    auto& flare = engine.createObject("flare", &shell.transform());
    shell.addComponent<ShellReceiver>();
    flare.addComponent<FlareReceiver>();
    flare.send(kFlareSetUp, FlareSetUp{.brightness = 0.5f}, Reach::Object);
    EXPECT_EQ(received, (std::vector<std::string>{"flare 0.5"}));
    EXPECT_TRUE(engine.log().lines().empty());
    // Upward, the shell is reached too, and refuses the flare's struct.
    flare.send(kFlareSetUp, FlareSetUp{.brightness = 2}, Reach::Upward);
    EXPECT_EQ(received, (std::vector<std::string>{"flare 0.5", "flare 2"}));
    EXPECT_EQ(engine.log().lines(), (std::vector<std::string>{"Message \"SetUp\" with FlareSetUp cannot reach "
                                                              "ShellReceiver (takes ShellSetUp)"}));
}

TEST_F(MessageTest, ReceiverRequiredLogsOnceWhenNobodyAnswers) {
    auto& lonely = engine.createObject("Bullet");
    lonely.addComponent<Bystander>();
    // Of the two sends, this one demands a receiver. The single line expected below also shows
    // that the optional send stays silent when it reaches nobody.
    lonely.send(kSetUp, {}, Reach::Upward, Receiver::Required);
    lonely.send(kApplyDamage, 1.f, Reach::Upward, Receiver::Optional);
    EXPECT_EQ(engine.log().lines(), (std::vector<std::string>{"Message \"SetUp\" reached no receiver on \"Bullet\""}));
}

TEST_F(MessageTest, TypedSendStartsTheRoutineWithItsStruct) {
    auto& bullet = engine.createObject("bullet");
    auto& r = bullet.addComponent<ShellReceiver>();
    {
        ShellSetUp s{.damage = 10, .speed = 300};
        bullet.send(kShellSetUp, s, Reach::Upward, Receiver::Required);
        s.speed = -1;  // the sender's copy changes after the send: the routine does not see it
    }
    EXPECT_EQ(received, (std::vector<std::string>{"setup"})) << "first step at once";
    EXPECT_EQ(r.got.damage, 10);
    EXPECT_EQ(r.got.speed, 300);
    engine.run(0.2f, 0.02f);
    EXPECT_EQ(received.back(), "setup done 300");
    EXPECT_TRUE(engine.log().lines().empty());
}

TEST_F(MessageTest, ThrowingHandlerIsLoggedAndLaterReceiversStillRun) {
    struct Thrower : Component {
        void ApplyDamage(float) { throw std::runtime_error("broken"); }
        static void answers(AnswerTable& t) { t.on<&Thrower::ApplyDamage>("ApplyDamage"); }
    };
    // Placed under root so that the thrower is asked first and root after it; the exception must
    // not end the walk between the two.
    auto& o = engine.createObject("o", &root.transform());
    o.addComponent<Thrower>();
    o.send(kApplyDamage, 3.f, Reach::Upward);
    EXPECT_TRUE(engine.log().contains("Fault in Thrower.ApplyDamage: broken"));
    EXPECT_EQ(received, (std::vector<std::string>{"root:3"}));
}

}  // namespace
