/*
 * Runs the console manager through its public interface: typed variables with set-by layers, text
 * conversion, references to outside storage, console lines, sinks and self-registering objects.
 * All tests share the one registry behind IConsoleManager::Get(), so names registered for a test
 * are removed by FScopedVariable, by the destructors of the auto objects or by an explicit
 * unregister call. The static objects in the anonymous namespace stay registered from program
 * start across every test, so a test that changes one of those variables unsets its layer again.
 * Console lines go in through RunLine or ProcessUserConsoleInput, and what they print is caught in
 * a recording device and then counted or compared.
 */
#include "HAL/IConsoleManager.h"

#include "Misc/OutputDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>

namespace
{
// Masks off everything but the set-by layer, so a comparison with a single ECVF_SetBy value holds
// whatever other flags are set. A variable registered with ECVF_Cheat still compares equal to
// ECVF_SetByConstructor here.
uint32 LayerOf(const IConsoleVariable* Variable) { return uint32(Variable->GetFlags() & ECVF_SetByMask); }

/** A variable registered for one test and removed after it. */
template <class T>
struct FScopedVariable
{
	// Registers with the shared manager at once; T fixes the type of Default and with it the type
	// of variable that is made.
	FScopedVariable(const char* Name, const T& Default, const char* Help = "", uint32 Flags = ECVF_Default)
		: Variable(IConsoleManager::Get().RegisterConsoleVariable(Name, Default, Help, Flags))
	{
	}
	// Frees the name, so a loop can register "test.Convert.Int" with its default again on each
	// pass. Keep the object as a plain local: the destructor of a copy would unregister the same
	// pointer again.
	~FScopedVariable() { IConsoleManager::Get().UnregisterConsoleObject(Variable); }
	IConsoleVariable* operator->() const { return Variable; }
	IConsoleVariable* Variable;
};

// Runs one line without a world. The result says whether the name was recognised, not whether the
// value was taken: "test.Line.Int many" returns true although the variable keeps its old value.
bool RunLine(const char* Line, FRecordingOutputDevice& Ar) { return IConsoleManager::Get().ProcessUserConsoleInput(Line, Ar, nullptr); }

// Keeps only the text of the recorded lines, so a whole output can be compared with a list of
// strings, order included.
std::vector<std::string> TextOf(const FRecordingOutputDevice& Ar)
{
	std::vector<std::string> Out;
	for (const FRecordingOutputDevice::FLine& Line : Ar.GetLines())
	{
		Out.push_back(Line.Text);
	}
	return Out;
}

// Registered while the program starts, as plug-ins do.
TAutoConsoleVariable<int32> CVarStaticInt(TEXT("test.Static.Int"), 4, TEXT("A static int."), ECVF_Scalability | ECVF_RenderThreadSafe);
TAutoConsoleVariable<FString> CVarStaticString(TEXT("test.Static.String"), TEXT("High"), TEXT("A static string."));
// CVarStaticRef takes the 0.25 found here as its default and writes later values straight into
// this float, so the float has to live as long as the variable is registered.
float GStaticRefFloat = 0.25f;
FAutoConsoleVariableRef CVarStaticRef(TEXT("test.Static.Ref"), GStaticRefFloat, TEXT("A static reference."));
// Declared ahead of CmdStatic, whose lambda assigns to it: statics in one source file are
// constructed in order and destroyed in reverse, so the array exists for as long as the command
// does.
TArray<FString> GStaticCommandArgs;
FAutoConsoleCommand CmdStatic(TEXT("test.Static.Command"), TEXT("A static command."),
	FConsoleCommandWithArgsDelegate::CreateLambda([](const TArray<FString>& Args) { GStaticCommandArgs = Args; }));
} // namespace

// Takes one variable up through the layers and down again. The values 1 (constructor), 3 (system
// settings), 5 (code) and 9 (console) differ, so each read shows which layer is in effect.
TEST(ConsoleVariableTest, SetByLayersKeepTheHighestInEffect)
{
	// ECVF_Cheat is a flag outside the layer bits; it is looked for again after the sets and after
	// SetFlags.
	FScopedVariable<int32> Var("test.Layers", 1, "", ECVF_Cheat);
	int32 SingleCalls = 0;
	int32 MulticastCalls = 0;
	IConsoleVariable* Seen = nullptr;
	Var->SetOnChangedCallback(FConsoleVariableDelegate::CreateLambda([&](IConsoleVariable* V) {
		++SingleCalls;
		Seen = V;
	}));
	// The single callback and the multicast delegate are separate; setting one leaves the other in
	// place, and both counters must move together.
	Var->OnChangedDelegate().AddLambda([&](IConsoleVariable*) { ++MulticastCalls; });

	EXPECT_EQ(LayerOf(Var.Variable), uint32(ECVF_SetByConstructor));
	Var->Set(5, ECVF_SetByCode);
	EXPECT_EQ(Var->GetInt(), 5);
	EXPECT_EQ(LayerOf(Var.Variable), uint32(ECVF_SetByCode));

	// Lower than the layer in effect: stored, not in effect, callbacks still fire.
	Var->Set(TEXT("3"), ECVF_SetBySystemSettingsIni);
	EXPECT_EQ(Var->GetInt(), 5);
	EXPECT_EQ(LayerOf(Var.Variable), uint32(ECVF_SetByCode));
	// Two sets so far, 5 and the hidden 3, and each has fired both callbacks.
	EXPECT_EQ(SingleCalls, 2);
	EXPECT_EQ(MulticastCalls, 2);
	EXPECT_EQ(Seen, Var.Variable);

	Var->Set(9, ECVF_SetByConsole | ECVF_Cheat); // non-layer bits in SetBy are ignored
	EXPECT_EQ(Var->GetInt(), 9);
	EXPECT_EQ(LayerOf(Var.Variable), uint32(ECVF_SetByConsole));
	EXPECT_TRUE(Var->TestFlags(ECVF_Cheat));

	// Unset peels layers off from the top; unsetting a layer that is not on top changes nothing in effect.
	Var->Unset(ECVF_SetByCode);
	// The code layer's 5 was beneath the console's 9, so removing it is not visible in the value,
	// though it still fires the callbacks.
	EXPECT_EQ(Var->GetInt(), 9);
	Var->Unset(ECVF_SetByConsole);
	// With 5 already gone, the next layer down is the 3 that was stored while it was hidden.
	EXPECT_EQ(Var->GetInt(), 3);
	EXPECT_EQ(LayerOf(Var.Variable), uint32(ECVF_SetBySystemSettingsIni));
	Var->Unset(ECVF_SetBySystemSettingsIni);
	EXPECT_EQ(Var->GetInt(), 1);
	EXPECT_EQ(LayerOf(Var.Variable), uint32(ECVF_SetByConstructor));
	// Three sets (5, 3, 9) and three unsets (code, console, system settings) make six calls.
	EXPECT_EQ(SingleCalls, 6);

	// The default stays; an unset of an empty layer is no change.
	Var->Unset(ECVF_SetByConstructor);
	Var->Unset(ECVF_SetByGameSetting);
	EXPECT_EQ(Var->GetInt(), 1);
	EXPECT_EQ(SingleCalls, 6);
	EXPECT_EQ(MulticastCalls, 6);

	// A set at the Constructor layer replaces the default.
	Var->Set(2, ECVF_SetByConstructor);
	// The constructor layer is the only one left at this point, so its new value takes effect at
	// once.
	EXPECT_EQ(Var->GetInt(), 2);

	// SetFlags changes flag bits only; the layers own the top byte.
	Var->Set(7, ECVF_SetByGameSetting);
	// The flag bits are replaced as a whole, not added to: passing ECVF_Preview alone clears
	// ECVF_Cheat. A caller who wants to keep a flag has to pass it too.
	Var->SetFlags(ECVF_Preview);
	EXPECT_EQ(LayerOf(Var.Variable), uint32(ECVF_SetByGameSetting));
	EXPECT_TRUE(Var->TestFlags(ECVF_Preview));
	EXPECT_FALSE(Var->TestFlags(ECVF_Cheat));
}

// Covers text set into each type and typed reads of each type. Refused text must leave both the
// value and the layer as they were, so the cases check the layer as well.
TEST(ConsoleVariableTest, ConvertsBetweenTypesAndKeepsTheValueOnBadText)
{
	struct FCase
	{
		const char* Text;
		// When false, the three fields after it are not read; the variable is expected to keep its
		// default instead.
		bool bAccepted;
		int32 Int;
		float Float;
		bool Bool;
	};
	// Spaces around the number are ignored and fractions are cut towards zero, so "1.7" gives 1
	// and "-1.7" gives -1. "1e20" is clamped to INT_MAX instead of refused, while trailing
	// characters ("5x") and words ("true") are refused. The float column is read back from the
	// stored int, so "1.7" reads as 1.0.
	const FCase IntCases[] = {
		{"12", true, 12, 12.0f, true}, {" -7 ", true, -7, -7.0f, true}, {"1.7", true, 1, 1.0f, true},
		{"-1.7", true, -1, -1.0f, true}, {"+3", true, 3, 3.0f, true}, {"1e20", true, INT_MAX, float(INT_MAX), true},
		{"0", true, 0, 0.0f, false}, {"abc", false, 0, 0, false}, {"", false, 0, 0, false}, {"5x", false, 0, 0, false},
		{"true", false, 0, 0, false},
	};
	for (const FCase& C : IntCases)
	{
		// No accepted case yields 42, so finding 42 proves that the text was refused.
		FScopedVariable<int32> Var("test.Convert.Int", 42);
		FScopedOutputDeviceCapture Log;
		Var->Set(C.Text);
		if (C.bAccepted)
		{
			EXPECT_EQ(Var->GetInt(), C.Int) << C.Text;
			EXPECT_FLOAT_EQ(Var->GetFloat(), C.Float) << C.Text;
			EXPECT_EQ(Var->GetBool(), C.Bool) << C.Text;
			// Set without a layer argument writes at the code layer.
			EXPECT_EQ(LayerOf(Var.Variable), uint32(ECVF_SetByCode));
		}
		else
		{
			EXPECT_EQ(Var->GetInt(), 42) << C.Text;
			EXPECT_EQ(LayerOf(Var.Variable), uint32(ECVF_SetByConstructor)) << C.Text;
			// Set has no output device to report to, so the complaint goes to the log, once per
			// refused text.
			EXPECT_EQ(Log.Count("is not a valid int value"), 1) << C.Text;
		}
	}

	const struct
	{
		const char* Text;
		bool bAccepted;
		bool Value;
	} BoolCases[] = {
		{"true", true, true}, {"FALSE", true, false}, {"yes", true, true}, {"No", true, false}, {"on", true, true},
		{"off", true, false}, {"1", true, true}, {"0", true, false}, {"2", true, true}, {"maybe", false, true},
	};
	for (const auto& C : BoolCases)
	{
		// The default is true, so "maybe" expects true because the default was kept. The value
		// alone cannot tell that from an accepted "yes"; the layer check below does.
		FScopedVariable<bool> Var("test.Convert.Bool", true);
		Var->Set(C.Text);
		EXPECT_EQ(Var->GetBool(), C.Value) << C.Text;
		EXPECT_EQ(LayerOf(Var.Variable), C.bAccepted ? uint32(ECVF_SetByCode) : uint32(ECVF_SetByConstructor)) << C.Text;
	}
	{
		// A bool reads back as "true" or "false" however it was set, here from the int 1.
		FScopedVariable<bool> Var("test.Convert.Bool", false);
		EXPECT_EQ(Var->GetString(), "false");
		Var->Set(1);
		EXPECT_EQ(Var->GetString(), "true");
		EXPECT_EQ(Var->GetInt(), 1);
	}

	FScopedVariable<float> Float("test.Convert.Float", 0.5f);
	EXPECT_EQ(Float->GetString(), "0.5");
	// A trailing "f" is accepted on float text. Reading 2.75 as an int then cuts it to 2.
	Float->Set(TEXT("2.75f"));
	EXPECT_FLOAT_EQ(Float->GetFloat(), 2.75f);
	EXPECT_EQ(Float->GetInt(), 2);
	// Text beyond the range of a float, such as "1e40", is refused here, unlike the clamping of
	// int variables. The passes share one variable, so 2.75 has to survive all four.
	for (const char* Bad : {"nan", "inf", "1e40", "fast"})
	{
		Float->Set(Bad);
		EXPECT_FLOAT_EQ(Float->GetFloat(), 2.75f) << Bad;
	}
	// 0.1f has no exact binary form; the text must come back as the short "0.1", not as the digits
	// of the nearest float.
	Float->Set(0.1f);
	EXPECT_EQ(Float->GetString(), "0.1");
	Float->Set(true);
	EXPECT_FLOAT_EQ(Float->GetFloat(), 1.0f);

	// A string variable keeps its text as given and converts on each read, so "3.9" is 3 as an int
	// and 3.9 as a float. Text that is no number reads as 0 and is still stored.
	FScopedVariable<FString> String("test.Convert.String", FString("3.9"));
	EXPECT_EQ(String->GetInt(), 3);
	EXPECT_FLOAT_EQ(String->GetFloat(), 3.9f);
	String->Set(TEXT("not a number"));
	EXPECT_EQ(String->GetString(), "not a number");
	EXPECT_EQ(String->GetInt(), 0);
	String->Set(7);
	EXPECT_EQ(String->GetString(), "7");
	String->Set(FString("yes"));
	EXPECT_TRUE(String->GetBool());

	FScopedVariable<int32> Int("test.Convert.IntTyped", 0);
	// Cut towards zero gives -2; rounding down would give -3.
	Int->Set(-2.9f);
	EXPECT_EQ(Int->GetInt(), -2);
	Int->Set(true);
	EXPECT_EQ(Int->GetInt(), 1);
	EXPECT_TRUE(Int->IsVariableInt());
	EXPECT_FALSE(Int->IsVariableFloat());
	// The typed accessor returns null unless the variable stores exactly that type, so callers
	// check it or use the converting getters.
	EXPECT_NE(Int->AsVariableInt(), nullptr);
	EXPECT_EQ(Int->AsVariableFloat(), nullptr);
}

// A reference variable keeps its layers like a plain one but writes the value in effect into
// Storage or Text, up to the moment it is unregistered.
TEST(ConsoleVariableTest, ReferenceVariablesWriteThroughUntilUnregistered)
{
	int32 Storage = 3;
	FString Text = "Low";
	IConsoleVariable* IntRef = IConsoleManager::Get().RegisterConsoleVariableRef(TEXT("test.Ref.Int"), Storage, TEXT(""));
	IConsoleVariable* TextRef = IConsoleManager::Get().RegisterConsoleVariableRef(TEXT("test.Ref.Text"), Text, TEXT(""));

	EXPECT_EQ(IntRef->GetInt(), 3); // the storage's value is the default
	IntRef->Set(8, ECVF_SetByGameSetting);
	EXPECT_EQ(Storage, 8);
	IntRef->Set(TEXT("1"), ECVF_SetByScalability); // below the layer in effect: storage untouched
	EXPECT_EQ(Storage, 8);
	// Falls back to 1, not to the default 3, because the scalability value was stored while the
	// game setting hid it.
	IntRef->Unset(ECVF_SetByGameSetting);
	EXPECT_EQ(Storage, 1);
	Storage = 20; // the owner writing its own storage is what reads see
	EXPECT_EQ(IntRef->GetInt(), 20);
	// A reference variable hands out no typed data, even though it refers to an int32.
	EXPECT_EQ(IntRef->AsVariableInt(), nullptr);

	TextRef->Set(TEXT("Epic"));
	EXPECT_EQ(Text, "Epic");

	IConsoleManager::Get().UnregisterConsoleObject(IntRef);
	// One variable is removed by pointer and one by name; the name lookup ignores case.
	IConsoleManager::Get().UnregisterConsoleObject(TEXT("TEST.REF.TEXT"));
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("test.Ref.Int")), nullptr);
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("test.Ref.Text")), nullptr);
	// The object outlives its registration, and this flag is how the holder of a kept pointer can
	// tell.
	EXPECT_TRUE(IntRef->TestFlags(ECVF_Unregistered));

	// A kept pointer stays usable but no longer reaches the storage, whose owner may be gone.
	IntRef->Set(99);
	EXPECT_EQ(Storage, 20);
	EXPECT_EQ(IntRef->GetInt(), 99);
	TextRef->Set(TEXT("Cinematic"));
	EXPECT_EQ(Text, "Epic");
}

// The text of a line decides what happens: a variable name with a value sets it, without one
// prints it, and a command name runs the command with the rest as arguments.
TEST(ConsoleLineTest, SetsQueriesAndRunsCommands)
{
	FScopedVariable<int32> Var("test.Line.Int", 1, "Line help.");
	FScopedVariable<FString> Str("test.Line.String", FString("x"));
	FScopedVariable<int32> ReadOnly("test.Line.ReadOnly", 5, "", ECVF_ReadOnly);
	TArray<FString> Args;
	UWorld* SeenWorld = nullptr;
	// The lambda writes to locals of this test, so the command is unregistered before the test
	// returns.
	IConsoleCommand* Command = IConsoleManager::Get().RegisterConsoleCommand(TEXT("test.Line.Command"), TEXT("Echo."),
		FConsoleCommandWithWorldArgsAndOutputDeviceDelegate::CreateLambda(
			[&](const TArray<FString>& InArgs, UWorld* World, FOutputDevice& Ar) {
				Args = InArgs;
				SeenWorld = World;
				Ar.Log("ran");
			}));

	FRecordingOutputDevice Ar;
	// Name lookup ignores case and surrounding spaces, and the echo uses the name as it was
	// registered, not as it was typed.
	EXPECT_TRUE(RunLine("  TEST.line.int   7  ", Ar));
	EXPECT_EQ(Var->GetInt(), 7);
	EXPECT_EQ(LayerOf(Var.Variable), uint32(ECVF_SetByConsole));
	EXPECT_EQ(Ar.Count("test.Line.Int = \"7\"  LastSetBy: Console"), 1);

	Ar.Clear();
	// A "?" and a missing value both only ask. Each prints the value, the layer and the help,
	// which makes two of each after the Clear above.
	EXPECT_TRUE(RunLine("test.Line.Int ?", Ar));
	EXPECT_TRUE(RunLine("test.Line.Int", Ar));
	EXPECT_EQ(Ar.Count("test.Line.Int = \"7\"  LastSetBy: Console"), 2);
	EXPECT_EQ(Ar.Count("Line help."), 2);

	// Quotes that wrap the whole value are taken off.
	EXPECT_TRUE(RunLine("test.Line.String \"two words\"", Ar));
	EXPECT_EQ(Str->GetString(), "two words");
	EXPECT_TRUE(RunLine("test.Line.String a \"b\" c", Ar)); // the rest of the line, inner quotes kept
	EXPECT_EQ(Str->GetString(), "a \"b\" c");

	Ar.Clear();
	// Still returns true because the name is known; the refusal is reported to the device that
	// came with the line.
	EXPECT_TRUE(RunLine("test.Line.Int many", Ar));
	EXPECT_EQ(Var->GetInt(), 7);
	EXPECT_EQ(Ar.Count("is not a valid int value"), 1);

	// Read-only: refused from the console, allowed from code.
	Ar.Clear();
	EXPECT_TRUE(RunLine("test.Line.ReadOnly 6", Ar));
	EXPECT_EQ(ReadOnly->GetInt(), 5);
	EXPECT_EQ(Ar.Count("read-only"), 1);
	ReadOnly->Set(6);
	EXPECT_EQ(ReadOnly->GetInt(), 6);

	int32 WorldStandIn = 0;
	UWorld* World = reinterpret_cast<UWorld*>(&WorldStandIn); // only passed through
	Ar.Clear();
	// Runs of spaces separate arguments without making empty ones, a quoted part is a single
	// argument, and "" is an argument with no text. That gives four arguments.
	EXPECT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput("test.Line.Command  one \"two three\"  \"\" four", Ar, World));
	EXPECT_EQ(Args, (TArray<FString>{"one", "two three", "", "four"}));
	EXPECT_EQ(SeenWorld, World);
	EXPECT_EQ(Ar.Count("ran"), 1);
	// The command runs with an empty list, which replaces the four arguments of the call before.
	EXPECT_TRUE(RunLine("test.Line.Command", Ar));
	EXPECT_TRUE(Args.empty());

	Ar.Clear();
	// An unknown name returns false, and the message quotes the line with its outer spaces
	// removed.
	EXPECT_FALSE(RunLine("  test.Line.Nope 1 ", Ar));
	EXPECT_EQ(TextOf(Ar), (std::vector<std::string>{"Command not recognized: test.Line.Nope 1"}));
	EXPECT_FALSE(RunLine("   ", Ar));

	// A command is an object but not a variable.
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("test.Line.Command")), nullptr);
	EXPECT_EQ(IConsoleManager::Get().FindConsoleObject(TEXT("TEST.LINE.COMMAND")), Command);

	// Once unregistered, a kept command pointer does nothing.
	IConsoleManager::Get().UnregisterConsoleObject(Command);
	// Filled in first so that a lambda that ran anyway would show, as it would overwrite this.
	Args = {"untouched"};
	EXPECT_FALSE(Command->Execute({"x"}, nullptr, Ar));
	EXPECT_EQ(Args, (TArray<FString>{"untouched"}));
	EXPECT_FALSE(RunLine("test.Line.Command x", Ar));
}

// Covers the two splitters behind command lists and arguments; no variable or command is looked up
// here.
TEST(ConsoleLineTest, SplitsExecCmdsAndArguments)
{
	const struct
	{
		const char* List;
		// Both ";" and "," separate, and empty pieces are dropped. Quotes around the whole list
		// come off, while quotes inside a line protect separators and stay in the text. An
		// unclosed quote protects everything to the end.
		TArray<FString> Lines;
	} ExecCases[] = {
		{"a; b, c", {"a", "b", "c"}},
		{"\"r.A 1; r.B 2\"", {"r.A 1", "r.B 2"}},
		{"say \"hello, world; bye\"; r.X 1", {"say \"hello, world; bye\"", "r.X 1"}},
		{" ;, a ;; ,", {"a"}},
		{"", {}},
		{"cmd \"unclosed, quote", {"cmd \"unclosed, quote"}},
	};
	for (const auto& C : ExecCases)
	{
		EXPECT_EQ(NorvaConsole::SplitExecCmds(C.List), C.Lines) << C.List;
	}

	const struct
	{
		const char* Text;
		// Quotes are removed and their content joins whatever touches it, so x"y z" is the one
		// argument "xy z". A bare "" gives one empty argument, blank text gives none.
		TArray<FString> Args;
	} ArgCases[] = {
		{"a  b\tc", {"a", "b", "c"}},
		{"\"a b\" c", {"a b", "c"}},
		{"x\"y z\"", {"xy z"}},
		{"\"\"", {""}},
		{"   ", {}},
	};
	for (const auto& C : ArgCases)
	{
		EXPECT_EQ(NorvaConsole::SplitArguments(C.Text), C.Args) << C.Text;
	}
}

// Sinks do not run at the moment of a change; they run when CallAllConsoleVariableSinks finds that
// something has changed since its last run.
TEST(ConsoleSinkTest, CalledOnceAfterChanges)
{
	IConsoleManager& Manager = IConsoleManager::Get();
	FScopedVariable<int32> Var("test.Sink.Int", 0);
	Manager.CallAllConsoleVariableSinks(); // settle changes made before this test
	int32 Calls = 0;
	{
		// The sink lives as long as this block, so the change made after it must leave Calls at 2.
		FAutoConsoleVariableSink Sink(FConsoleCommandDelegate::CreateLambda([&Calls] { ++Calls; }));
		Manager.CallAllConsoleVariableSinks();
		EXPECT_EQ(Calls, 0);

		Var->Set(1);
		// Two changes are followed by two runs: the first run answers for both changes and the
		// second finds nothing new, so Calls is 1.
		Var->Set(2, ECVF_SetByScalability);
		Manager.CallAllConsoleVariableSinks();
		Manager.CallAllConsoleVariableSinks();
		EXPECT_EQ(Calls, 1);

		// Removing the code layer uncovers the scalability value 2, and an unset counts as a
		// change like a set.
		Var->Unset(ECVF_SetByCode);
		Manager.CallAllConsoleVariableSinks();
		EXPECT_EQ(Calls, 2);
	}
	Var->Set(3);
	Manager.CallAllConsoleVariableSinks();
	EXPECT_EQ(Calls, 2);

	// A sink that removes a later one: the removed one is not called.
	FConsoleVariableSinkHandle Second;
	int32 SecondCalls = 0;
	// First has to be registered before Second so that it runs first. It captures Second by
	// reference because that handle is assigned only on the next statement.
	const FConsoleVariableSinkHandle First = Manager.RegisterConsoleVariableSink_Handle(
		FConsoleCommandDelegate::CreateLambda([&] { Manager.UnregisterConsoleVariableSink_Handle(Second); }));
	Second = Manager.RegisterConsoleVariableSink_Handle(FConsoleCommandDelegate::CreateLambda([&] { ++SecondCalls; }));
	Var->Set(4);
	Manager.CallAllConsoleVariableSinks();
	EXPECT_EQ(SecondCalls, 0);
	// The remaining sink refers to locals of this test, so it must go before they do.
	Manager.UnregisterConsoleVariableSink_Handle(First);
}

// Covers the objects registered at program start, then scoped ones of several delegate types that
// must vanish at the end of their block.
TEST(ConsoleAutoObjectTest, StaticObjectsRegisterAndUnregister)
{
	IConsoleManager& Manager = IConsoleManager::Get();
	IConsoleVariable* StaticInt = Manager.FindConsoleVariable(TEXT("TEST.STATIC.INT"));
	// Stops the test on a mismatch, since the lines below use StaticInt without another null
	// check.
	ASSERT_EQ(StaticInt, CVarStaticInt.AsVariable());
	EXPECT_TRUE(StaticInt->TestFlags(ECVF_Scalability));
	EXPECT_EQ(CVarStaticInt.GetValueOnGameThread(), 4);
	CVarStaticInt->Set(6, ECVF_SetByConsole);
	EXPECT_EQ(CVarStaticInt.GetValueOnAnyThread(), 6);
	// Set has only just returned on this same thread, so the render-thread value has to be up to
	// date without any further step.
	EXPECT_EQ(CVarStaticInt.GetValueOnRenderThread(), 6);
	// Puts the shared variable back to 4, which the duplicate registration test relies on.
	CVarStaticInt->Unset(ECVF_SetByConsole);
	EXPECT_EQ(CVarStaticString.GetValueOnGameThread(), "High");

	FRecordingOutputDevice Ar;
	EXPECT_TRUE(Manager.ProcessUserConsoleInput("test.Static.Ref 0.75", Ar, nullptr));
	EXPECT_FLOAT_EQ(GStaticRefFloat, 0.75f);
	// Removes the 0.75 the console line wrote, so the reference writes its default 0.25 back into
	// the float.
	CVarStaticRef->Unset(ECVF_SetByConsole);
	EXPECT_FLOAT_EQ(GStaticRefFloat, 0.25f);
	EXPECT_TRUE(Manager.ProcessUserConsoleInput("test.Static.Command 1 2", Ar, nullptr));
	EXPECT_EQ(GStaticCommandArgs, (TArray<FString>{"1", "2"}));

	// Scoped objects leave with their scope.
	int32 WorldCalls = 0;
	FString OutputSeen;
	{
		TAutoConsoleVariable<bool> Scoped(TEXT("test.Scoped.Bool"), false, TEXT(""),
			FConsoleVariableDelegate::CreateLambda([](IConsoleVariable*) {}));
		FAutoConsoleCommandWithWorld WithWorld(TEXT("test.Scoped.World"), TEXT(""),
			FConsoleCommandWithWorldDelegate::CreateLambda([&](UWorld*) { ++WorldCalls; }));
		FAutoConsoleCommandWithOutputDevice WithOutput(TEXT("test.Scoped.Output"), TEXT(""),
			FConsoleCommandWithOutputDeviceDelegate::CreateLambda([&](FOutputDevice& Out) { Out.Log("out"); }));
		FAutoConsoleCommandWithWorldAndArgs WithWorldArgs(TEXT("test.Scoped.WorldArgs"), TEXT(""),
			FConsoleCommandWithWorldAndArgsDelegate::CreateLambda([&](const TArray<FString>& A, UWorld*) { OutputSeen = A.at(0); }));
		EXPECT_TRUE(Manager.ProcessUserConsoleInput("test.Scoped.Bool on", Ar, nullptr));
		EXPECT_TRUE(Scoped.GetValueOnGameThread());
		EXPECT_TRUE(Manager.ProcessUserConsoleInput("test.Scoped.World", Ar, nullptr));
		Ar.Clear();
		EXPECT_TRUE(Manager.ProcessUserConsoleInput("test.Scoped.Output", Ar, nullptr));
		EXPECT_EQ(Ar.Count("out"), 1);
		EXPECT_TRUE(Manager.ProcessUserConsoleInput("test.Scoped.WorldArgs abc", Ar, nullptr));
	}
	EXPECT_EQ(WorldCalls, 1);
	EXPECT_EQ(OutputSeen, "abc");
	// The four destructors have run, so none of the names may be left.
	for (const char* Name : {"test.Scoped.Bool", "test.Scoped.World", "test.Scoped.Output", "test.Scoped.WorldArgs"})
	{
		EXPECT_FALSE(Manager.IsNameRegistered(Name)) << Name;
	}
	// The name is free again, with a fresh default.
	{
		// The console turned the earlier variable on; the new one must start from its own default,
		// with no layer carried over.
		TAutoConsoleVariable<bool> Again(TEXT("test.Scoped.Bool"), false, TEXT(""));
		EXPECT_FALSE(Again.GetValueOnGameThread());
	}
}

// Registers the taken name "test.Static.Int" again in four ways; whatever each caller gets back,
// the first registration must stay as it was.
TEST(ConsoleAutoObjectTest, DuplicateRegistrationKeepsTheFirst)
{
	IConsoleManager& Manager = IConsoleManager::Get();
	FScopedOutputDeviceCapture Log;
	{
		// The name differs only in case, so it clashes. The default 100 and the help given here
		// are dropped in favour of the first registration.
		TAutoConsoleVariable<int32> Duplicate(TEXT("test.static.int"), 100, TEXT("Other help."));
		EXPECT_EQ(Duplicate.AsVariable(), CVarStaticInt.AsVariable()); // same type: the first one
		EXPECT_EQ(Duplicate.GetValueOnGameThread(), 4);

		// Another type under a taken name: a private variable that works for its owner only.
		TAutoConsoleVariable<FString> OtherType(TEXT("test.Static.Int"), TEXT("text"), TEXT(""));
		EXPECT_NE(OtherType.AsVariable(), CVarStaticInt.AsVariable());
		EXPECT_EQ(OtherType.GetValueOnGameThread(), "text");
		OtherType->Set(TEXT("changed"));
		EXPECT_EQ(OtherType.GetValueOnGameThread(), "changed");

		int32 Storage = 0;
		// A reference cannot share the plain variable, so this one is private too, yet it still
		// writes through to Storage.
		FAutoConsoleVariableRef RefOverPlain(TEXT("test.Static.Int"), Storage, TEXT(""));
		RefOverPlain->Set(5);
		EXPECT_EQ(Storage, 5);

		EXPECT_EQ(Manager.RegisterConsoleCommand(TEXT("test.Static.Int"), TEXT(""), FConsoleCommandDelegate()), nullptr);
		// One message for each refused registration: the int, the string, the reference and the
		// command.
		EXPECT_EQ(Log.Count("registered already"), 4);
	}
	// The duplicates' destruction left the first registration alone.
	EXPECT_EQ(Manager.FindConsoleVariable(TEXT("test.Static.Int")), CVarStaticInt.AsVariable());
	EXPECT_EQ(CVarStaticInt->GetInt(), 4);
	EXPECT_STREQ(CVarStaticInt->GetHelp(), "A static int.");
	// A name with a space is not entered in the registry, but the caller still gets a variable it
	// can use.
	EXPECT_NE(Manager.RegisterConsoleVariable(TEXT("bad name"), 1, TEXT("")), nullptr);
	EXPECT_FALSE(Manager.IsNameRegistered(TEXT("bad name")));
}

// Registers b before A, so a listing in order of registration would fail here.
TEST(ConsoleManagerTest, HelpListsEverythingSortedAndPrefixVisitsInOrder)
{
	IConsoleManager& Manager = IConsoleManager::Get();
	// The line break in the help is expected as a space in the listing, which gives each object a
	// single line.
	FScopedVariable<int32> B("test.Help.b", 2, "Second\nline.");
	FScopedVariable<int32> A("test.Help.A", 1, "First.");
	FAutoConsoleCommand C(TEXT("test.Help.c"), TEXT("Third."), FConsoleCommandDelegate::CreateLambda([] {}));

	FRecordingOutputDevice Ar;
	EXPECT_TRUE(Manager.ProcessUserConsoleInput("help", Ar, nullptr));
	const std::vector<std::string> Lines = TextOf(Ar);
	// Gives the index of the first line that begins with Start, or Lines.size() when there is
	// none; rfind with position 0 can match only at the start of the line.
	const auto Find = [&Lines](const std::string& Start) {
		return std::find_if(Lines.begin(), Lines.end(), [&Start](const std::string& L) { return L.rfind(Start, 0) == 0; }) - Lines.begin();
	};
	const auto IndexA = Find("test.Help.A = \"1\"  First.");
	const auto IndexB = Find("test.Help.b = \"2\"  Second line.");
	const auto IndexC = Find("test.Help.c  Third.");
	const auto IndexHelp = Find("help  Lists every console variable");
	// Together with IndexA < IndexB < IndexC this also proves that the lines for A and b were
	// found, since a missing one would have the index Lines.size().
	ASSERT_LT(IndexC, std::ptrdiff_t(Lines.size()));
	ASSERT_LT(IndexHelp, std::ptrdiff_t(Lines.size()));
	EXPECT_LT(IndexA, IndexB);
	EXPECT_LT(IndexB, IndexC);
	EXPECT_LT(IndexHelp, IndexA); // "help" < "test..."
	EXPECT_LT(Find("test.Static.Int"), std::ptrdiff_t(Lines.size()));

	std::vector<std::string> Visited;
	// The prefix is matched without regard to case, while the visitor gets the names as
	// registered.
	Manager.ForEachConsoleObjectThatStartsWith(
		FConsoleObjectVisitor::CreateLambda([&Visited](const TCHAR* Name, IConsoleObject*) { Visited.push_back(Name); }), TEXT("TEST.help."));
	EXPECT_EQ(Visited, (std::vector<std::string>{"test.Help.A", "test.Help.b", "test.Help.c"}));
}

// One thread writes while another reads through both the typed data and the variable; every value
// read must be one that was written whole.
TEST(ConsoleManagerTest, ValuesReadFromAnotherThreadNeverTear)
{
	// Every value is 64 copies of one letter, so a mix of two values shows as a wrong length or as
	// differing letters.
	FScopedVariable<FString> Str("test.Thread.String", FString(64, 'a'));
	TConsoleVariableData<FString>* Data = Str->AsVariableString();
	ASSERT_NE(Data, nullptr);
	std::atomic<bool> bDone{false};
	std::atomic<int32> Torn{0};
	std::thread Reader([&] {
		while (!bDone.load())
		{
			const FString Value = Data->GetValueOnAnyThread();
			const FString ViaVariable = Str->GetString();
			for (const FString* V : {&Value, &ViaVariable})
			{
				// The length is tested first, which keeps front() from being called on an empty
				// string.
				if (V->size() != 64 || V->find_first_not_of(V->front()) != FString::npos)
				{
					++Torn;
				}
			}
		}
	});
	for (int32 I = 0; I < 2000; ++I)
	{
		// Odd passes write 'b' and even ones 'c', so each set changes all 64 characters.
		Str->Set(FString(64, I % 2 ? 'b' : 'c'));
	}
	// Must come before the join: the reader loops until it sees this flag, and it uses locals of
	// this test by reference.
	bDone = true;
	Reader.join();
	EXPECT_EQ(Torn.load(), 0);
}
