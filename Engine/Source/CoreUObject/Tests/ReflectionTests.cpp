// Classes, properties, enumerations, functions, events and interfaces.
#include "CoreUObjectTestTypes.h"

#include "Misc/OutputDevice.h"

#include <gtest/gtest.h>

namespace
{
// Sorting makes the expected lists independent of the order in which the registry returns classes.
// An empty input gives an empty array, and each pointer is dereferenced, so none may be null.
TArray<FString> Names(const TArray<UClass*>& Classes)
{
	TArray<FString> Out;
	for (UClass* C : Classes)
	{
		Out.push_back(C->GetName());
	}
	std::sort(Out.begin(), Out.end());
	return Out;
}

// Objects built with Make stay rooted for the whole test. TearDown releases them together, so one
// test's objects do not outlive it into the next.
class Reflection : public ::testing::Test
{
protected:
	// The root reference keeps the object through any collection during the test. Recording it in
	// Made is what gets that reference removed again, so the two steps belong together.
	template <class T>
	T* Make()
	{
		T* Object = NewObject<T>();
		Object->AddToRoot();
		Made.push_back(Object);
		return Object;
	}
	// The unrooting loop finishes before the single collection, so no object in Made is still held
	// by its root reference when the collector runs. Each entry is dereferenced, so a test that
	// gives up an object early must also erase it from Made.
	void TearDown() override
	{
		for (UObject* O : Made)
		{
			O->RemoveFromRoot();
		}
		CollectGarbage();
	}
	// These are plain pointers that keep nothing alive; they stay valid because Make rooted the
	// objects.
	TArray<UObject*> Made;
};
} // namespace

TEST_F(Reflection, ClassesAreFoundByPathWithoutLoading)
{
	UClass* Node = UTestNode::StaticClass();
	EXPECT_EQ(Node->GetPathName(), "/Script/CoreUObjectTests.TestNode");
	EXPECT_EQ(FindObject<UClass>(nullptr, "/Script/CoreUObjectTests.TestNode"), Node);
	// The exported text form, a class name followed by the path in quotes, resolves to the same
	// object as the bare path.
	EXPECT_EQ(FindObject<UClass>(nullptr, "Class'/Script/CoreUObjectTests.TestNode'"), Node);
	// A short name without a package is enough here, whereas the lookups above need the full path.
	EXPECT_EQ(FindFirstObject<UClass>("TestNode"), Node);
	EXPECT_EQ(UClass::TryFindTypeSlow<UClass>("/Script/CoreUObjectTests.TestNode"), Node);
	EXPECT_EQ(LoadObject<UClass>(nullptr, "/Script/CoreUObjectTests.TestNode"), Node);
	EXPECT_EQ(FindObject<UClass>(nullptr, "/Script/CoreUObjectTests.NoSuchClass"), nullptr);
	EXPECT_EQ(FindObject<UClass>(nullptr, "/Script/NoSuchModule.TestNode"), nullptr);
	EXPECT_EQ(FindObject<UScriptStruct>(nullptr, "/Script/CoreUObjectTests.TestDeviceRow"), FTestDeviceRow::StaticStruct());
	EXPECT_EQ(FindObject<UEnum>(nullptr, "/Script/CoreUObjectTests.ETestFamily"), StaticEnum<ETestFamily>());
	EXPECT_EQ(FindObject<UClass>(nullptr, "/Script/CoreUObjectTests.ETestFamily"), nullptr) << "an enumeration is not a class";
	EXPECT_EQ(UObject::StaticClass()->GetPathName(), "/Script/CoreUObject.Object");
	EXPECT_EQ(FindObject<UScriptStruct>(nullptr, "/Script/CoreUObject.LinearColor"), TBaseStructure<FLinearColor>::Get());
	EXPECT_EQ(TBaseStructure<FMargin>::Get()->GetPathName(), "/Script/SlateCore.Margin");
	// The class of all classes is its own class, so following GetClass from any object ends here
	// rather than at null.
	EXPECT_EQ(UClass::StaticClass()->GetClass(), UClass::StaticClass());
	EXPECT_EQ(Node->GetClass(), UClass::StaticClass());

	TArray<UClass*> All;
	GetAllClasses(All);
	EXPECT_NE(std::find(All.begin(), All.end(), Node), All.end());
}

TEST_F(Reflection, DerivedClassesAbstractClassesAndFlags)
{
	TArray<UClass*> Derived;
	// The last argument asks for indirect descendants as well. TestDerivedB derives from
	// TestDerivedA, so it is listed with true and missing with false.
	GetDerivedClasses(UTestAbstractBase::StaticClass(), Derived, true);
	EXPECT_EQ(Names(Derived), (TArray<FString>{"TestDerivedA", "TestDerivedB"}));
	// Emptied first so that the second result holds no names left from the recursive query.
	Derived.clear();
	GetDerivedClasses(UTestAbstractBase::StaticClass(), Derived, false);
	EXPECT_EQ(Names(Derived), (TArray<FString>{"TestDerivedA"}));

	EXPECT_TRUE(UTestDerivedB::StaticClass()->IsChildOf(UTestAbstractBase::StaticClass()));
	EXPECT_TRUE(UTestDerivedB::StaticClass()->IsChildOf<UObject>());
	EXPECT_FALSE(UTestAbstractBase::StaticClass()->IsChildOf(UTestDerivedA::StaticClass()));
	EXPECT_EQ(UTestDerivedA::StaticClass()->GetSuperClass(), UTestAbstractBase::StaticClass());
	EXPECT_TRUE(UTestAbstractBase::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
	EXPECT_FALSE(UTestDerivedA::StaticClass()->HasAnyClassFlags(CLASS_Abstract)) << "abstract is not inherited";
	EXPECT_TRUE(UTestDerivedSettings::StaticClass()->HasAllClassFlags(CLASS_Config | CLASS_DefaultConfig)) << "config is";
	EXPECT_EQ(UTestDerivedSettings::StaticClass()->ClassConfigName, FName("Game"));
	EXPECT_EQ(UTestInputSettings::StaticClass()->ClassConfigName, FName("Input"));

	FScopedOutputDeviceCapture Log;
	EXPECT_EQ(NewObject<UTestAbstractBase>(GetTransientPackage(), UTestAbstractBase::StaticClass()), nullptr);
	EXPECT_EQ(Log.Count("abstract"), 1);
	EXPECT_NE(GetDefault<UTestAbstractBase>(), nullptr) << "abstract classes still have a default object";
	// The template argument only sets the static type of the result; the class argument decides
	// what is built. An abstract type can therefore be named here as long as the class passed is
	// concrete.
	UTestAbstractBase* Concrete = NewObject<UTestAbstractBase>(GetTransientPackage(), UTestDerivedB::StaticClass());
	ASSERT_NE(Concrete, nullptr);
	EXPECT_TRUE(Concrete->IsA<UTestDerivedA>());
	EXPECT_EQ(Cast<UTestDerivedB>(Concrete), Concrete);
	EXPECT_EQ(Cast<UTestCalc>(Concrete), nullptr);
	// ExactCast wants the very class. The object is a TestDerivedB, so this gives null although
	// IsA accepted TestDerivedA above.
	EXPECT_EQ(ExactCast<UTestDerivedA>(Concrete), nullptr);
	TSubclassOf<UTestAbstractBase> Sub = UTestDerivedA::StaticClass();
	EXPECT_EQ(*Sub, UTestDerivedA::StaticClass());
	// Assigning an unrelated class is accepted by the compiler, since the argument is a plain
	// UClass pointer. The mismatch only shows when the value is read.
	Sub = UTestCalc::StaticClass();
	EXPECT_EQ(*Sub, nullptr) << "a class of another hierarchy reads as null";
}

TEST_F(Reflection, PropertiesIterateWithTheirOwnersAndFlags)
{
	// Seen and Owners are filled in step, so the same index in both describes one property.
	TArray<FString> Seen;
	TArray<FString> Owners;
	for (TFieldIterator<FProperty> It(UTestDerivedB::StaticClass()); It; ++It)
	{
		Seen.push_back(It->GetName());
		Owners.push_back(It->GetOwnerClass()->GetName());
	}
	// The engine's order: the class's own properties in declaration order, then each super's.
	EXPECT_EQ(Seen, (TArray<FString>{"bFlag", "Family", "Speed", "BaseValue", "BaseName"}));
	EXPECT_EQ(Owners, (TArray<FString>{"TestDerivedB", "TestDerivedB", "TestDerivedA", "TestAbstractBase", "TestAbstractBase"}));

	TArray<FString> Own;
	for (TFieldIterator<FProperty> It(UTestDerivedB::StaticClass(), EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		Own.push_back(It->GetName());
	}
	EXPECT_EQ(Own, (TArray<FString>{"bFlag", "Family"}));

	UClass* Class = UTestDerivedB::StaticClass();
	// The lookup ignores case: "speed" finds the property declared as Speed.
	const FProperty* Speed = Class->FindPropertyByName("speed");
	ASSERT_NE(Speed, nullptr);
	EXPECT_NE(CastField<FFloatProperty>(Speed), nullptr);
	EXPECT_TRUE(Speed->HasAllPropertyFlags(CPF_Edit | CPF_SaveGame));
	EXPECT_TRUE(Class->FindPropertyByName("bFlag")->HasAnyPropertyFlags(CPF_Transient));
	// A member of the enum class type is an FEnumProperty. The same enumeration wrapped in
	// TEnumAsByte is an FByteProperty instead, as a later test shows.
	EXPECT_EQ(CastField<FEnumProperty>(Class->FindPropertyByName("Family"))->GetEnum(), StaticEnum<ETestFamily>());

	// Values through the property.
	UTestDerivedB* Object = Make<UTestDerivedB>();
	const FFloatProperty* SpeedProperty = CastField<FFloatProperty>(Speed);
	// The property finds the value inside the container it is given, so the container must be an
	// object of a class that has Speed. Reading 9.5 back through the native member proves that
	// both reach the same storage.
	SpeedProperty->SetPropertyValue_InContainer(Object, 9.5f);
	EXPECT_FLOAT_EQ(Object->Speed, 9.5f);
	EXPECT_EQ(SpeedProperty->GetPropertyValue_InContainer(Object), 9.5f);

	const FObjectProperty* Echo = CastField<FObjectProperty>(UTestCalc::StaticClass()->FindFunctionByName("Echo")->GetParameters()[0]);
	ASSERT_NE(Echo, nullptr);
	EXPECT_EQ(Echo->PropertyClass, UTestNode::StaticClass()) << "object parameters know their declared class";
	const FMulticastDelegateProperty* Event = CastField<FMulticastDelegateProperty>(UTestCalc::StaticClass()->FindPropertyByName("OnValueChanged"));
	ASSERT_NE(Event, nullptr);
	EXPECT_TRUE(Event->HasAnyPropertyFlags(CPF_BlueprintAssignable));
	// Compared by address: the event must point at the one signature function of its delegate
	// type, not at an equal copy.
	EXPECT_EQ(Event->SignatureFunction, FOnTestValueChanged::StaticSignature());
}

TEST_F(Reflection, EnumerationsHideTheirCountEntry)
{
	const UEnum* Family = StaticEnum<ETestFamily>();
	EXPECT_EQ(Family->GetCppForm(), UEnum::ECppForm::EnumClass);
	// Four declared entries plus the added ETestFamily_MAX at index 4 make 5. The visible names
	// leave that last one out.
	EXPECT_EQ(Family->NumEnums(), 5) << "a MAX entry is added, as on the engine";
	EXPECT_EQ(Family->GetNameStringByIndex(4), "ETestFamily_MAX");
	EXPECT_EQ(Family->GetVisibleNameStrings(), (TArray<FString>{"Generic", "Xbox", "PlayStation", "Switch"}));
	EXPECT_EQ(Family->GetNameByValue(1), FName("ETestFamily::Xbox"));
	EXPECT_EQ(Family->GetValueByNameString("Xbox"), 1);
	// The qualified form is accepted as well as the short one, and case does not matter.
	EXPECT_EQ(Family->GetValueByNameString("etestfamily::playstation"), 2);
	EXPECT_EQ(Family->GetValueByNameString("Nintendo"), INDEX_NONE);
	EXPECT_EQ(UEnum::GetValueAsString(ETestFamily::Switch), "ETestFamily::Switch");

	const UEnum* Icon = StaticEnum<ETestIcon>();
	// Three visible entries plus the declared MAX at index 3 make 4, so no second count entry is
	// added.
	EXPECT_EQ(Icon->NumEnums(), 4) << "the declared MAX is the count entry";
	EXPECT_TRUE(Icon->IsHiddenByIndex(3));
	EXPECT_EQ(Icon->GetVisibleNameStrings(), (TArray<FString>{"None", "Gamepad", "Keyboard"}));
	EXPECT_EQ(Icon->GetPathName(), "/Script/CoreUObjectTests.ETestIcon");
}

TEST_F(Reflection, AnEnumerationInAByteIsAByteParameterThatKnowsItsEnumeration)
{
	// The delegate's signature function supplies the parameter property, so no class member of
	// this type is needed.
	const UFunction* Signature = FOnTestFamilyByte::StaticSignature();
	ASSERT_EQ(Signature->GetParameters().Num(), 1);
	const FByteProperty* Family = CastField<FByteProperty>(Signature->GetParameters()[0]);
	ASSERT_TRUE(Family);
	EXPECT_EQ(Family->GetIntPropertyEnum(), StaticEnum<ETestFamily>());
	EXPECT_EQ(Family->GetElementSize(), 1);

	const TEnumAsByte<ETestFamily> Value(ETestFamily::PlayStation);
	EXPECT_EQ(Value.GetIntValue(), 2);
	// The property gets the address of the value itself here, not of a container, so no offset is
	// involved. PlayStation reads as 2 and exports under its short name.
	EXPECT_EQ(Family->GetSignedIntPropertyValue(&Value), 2);
	EXPECT_EQ(Family->ExportTextValue(&Value), "PlayStation");
	TEnumAsByte<ETestFamily> Read;
	// Import is the reverse of the export above: the short name is parsed and written through the
	// pointer into Read.
	EXPECT_TRUE(Family->ImportTextValue("Switch", &Read));
	EXPECT_TRUE(Read == ETestFamily::Switch);
}

TEST_F(Reflection, FunctionsAreFoundThroughSupersAndDescribeTheirParameters)
{
	UTestScriptedCalc* Calc = Make<UTestScriptedCalc>();
	UFunction* Add = Calc->FindFunction("Add");
	ASSERT_NE(Add, nullptr);
	// Add is looked up on the scripted class but belongs to TestCalc, which declares it. That is
	// why the search limited to TestScriptedCalc below finds nothing.
	EXPECT_EQ(Add->GetOuterUClass(), UTestCalc::StaticClass());
	EXPECT_EQ(Calc->FindFunction("NoSuchFunction"), nullptr);
	EXPECT_EQ(UTestCalc::StaticClass()->FindFunctionByName("Add", EIncludeSuperFlag::ExcludeSuper), Add);
	EXPECT_EQ(UTestScriptedCalc::StaticClass()->FindFunctionByName("Add", EIncludeSuperFlag::ExcludeSuper), nullptr);

	struct FParam
	{
		FString Name;
		bool bOut;
		bool bReturn;
	};
	// Labels each parameter by its direction. The return flag is tested before the out flag, so a
	// property that carries both is labelled as the return value.
	auto Describe = [](const UFunction* F) {
		TArray<FString> Out;
		for (const FProperty* P : F->GetParameters())
		{
			Out.push_back(P->GetName() + (P->HasAnyPropertyFlags(CPF_ReturnParm) ? ":return" : P->HasAnyPropertyFlags(CPF_OutParm) ? ":out" : ":in"));
		}
		return Out;
	};
	EXPECT_EQ(Describe(Add), (TArray<FString>{"A:in", "B:in", "ReturnValue:return"}));
	EXPECT_EQ(Describe(Calc->FindFunction("GetPair")), (TArray<FString>{"OutNumber:out", "OutText:out"}));
	EXPECT_TRUE(Calc->FindFunction("Describe")->HasAnyFunctionFlags(FUNC_Static));
	EXPECT_FALSE(Add->HasAnyFunctionFlags(FUNC_Static));
	EXPECT_TRUE(Calc->FindFunction("GetPair")->HasAllFunctionFlags(FUNC_Const | FUNC_HasOutParms));
	EXPECT_NE(Add->GetReturnProperty(), nullptr);
	EXPECT_EQ(Calc->FindFunction("SetLabel")->GetReturnProperty(), nullptr);

	// A call with a parameter block laid out by the parameter list.
	NorvaUObject::FParamBlock Block(Add);
	// Arguments are written through their properties, so the test relies on no fixed offsets. With
	// A = 40 and B = 2 the call leaves 42 in the return slot of the same block.
	CastField<FIntProperty>(Add->FindPropertyByName("A"))->SetPropertyValue_InContainer(Block.GetData(), 40);
	CastField<FIntProperty>(Add->FindPropertyByName("B"))->SetPropertyValue_InContainer(Block.GetData(), 2);
	// The block must have been built for this very function, since the call takes its arguments
	// from it and puts the result back into it.
	Calc->ProcessEvent(Add, Block.GetData());
	EXPECT_EQ(CastField<FIntProperty>(Add->GetReturnProperty())->GetPropertyValue_InContainer(Block.GetData()), 42);
}

TEST_F(Reflection, CallsByNameCheckTheSignature)
{
	UTestCalc* Calc = Make<UTestCalc>();
	int32 Sum = 0;
	// The extra parentheses keep the commas of the template arguments from splitting the macro's
	// argument. With a return type in the signature, the result pointer comes straight after the
	// name, before the arguments.
	EXPECT_TRUE((CallFunctionByName<int32(int32, int32)>(Calc, "Add", &Sum, 2, 3)));
	EXPECT_EQ(Sum, 5);
	// A void signature has no result pointer, so the arguments follow the name directly.
	EXPECT_TRUE((CallFunctionByName<void(const FString&)>(Calc, "SetLabel", "Hello")));
	EXPECT_EQ(Calc->Label, "Hello");
	int32 Number = 0;
	FString Text;
	// Non-const references in the signature stand for out parameters, and the call fills the
	// caller's variables.
	EXPECT_TRUE((CallFunctionByName<void(int32&, FString&)>(Calc, "GetPair", Number, Text)));
	EXPECT_EQ(Number, 42);
	EXPECT_EQ(Text, "Hello");
	FString Description;
	// A static function needs only the class, no object. The result joins both arguments: "Items"
	// and 3 give "Items:3".
	EXPECT_TRUE((CallStaticFunctionByName<FString(const FString&, int32)>(UTestCalc::StaticClass(), "Describe", &Description, "Items", 3)));
	EXPECT_EQ(Description, "Items:3");
	EXPECT_TRUE(Calc->FindFunction("Add")->MatchesSignature<int32(int32, int32)>());

	FScopedOutputDeviceCapture Log;
	// Taken as a baseline because the successful calls above may already have raised the counter.
	// An unchanged value at the end shows that no refused call reached the function.
	const int32 CallsBefore = Calc->Calls;
	EXPECT_FALSE((CallFunctionByName<int32(int32, float)>(Calc, "Add", &Sum, 2, 3.0f))) << "another parameter type";
	EXPECT_FALSE((CallFunctionByName<int32(int32)>(Calc, "Add", &Sum, 2))) << "too few parameters";
	EXPECT_FALSE((CallFunctionByName<void(int32, int32)>(Calc, "Add", 2, 3))) << "the return value is part of it";
	EXPECT_FALSE((CallFunctionByName<void(int32, FString&)>(Calc, "GetPair", 1, Text))) << "in versus out";
	EXPECT_FALSE((CallFunctionByName<void()>(Calc, "Missing")));
	// A null target returns false instead of crashing.
	EXPECT_FALSE((CallFunctionByName<void()>(nullptr, "Add")));
	EXPECT_EQ(Calc->Calls, CallsBefore);
	// The four signature mismatches make up this count. The unknown name is reported by its own
	// name, and the null target adds nothing to either count.
	EXPECT_EQ(Log.Count("refused"), 4);
	EXPECT_EQ(Log.Count("Missing"), 1);

	// A function block run on an object of another class is refused too.
	UTestNode* Node = Make<UTestNode>();
	NorvaUObject::FParamBlock Block(Calc->FindFunction("Add"));
	// The block fits the function, but the object is a TestNode, so the target's class is the only
	// thing wrong. The capture opened above is still active and receives the message.
	Node->ProcessEvent(Calc->FindFunction("Add"), Block.GetData());
	EXPECT_EQ(Log.Count("not a TestCalc"), 1);
}

TEST_F(Reflection, NativeEventsRunTheScriptOverrideAndItsNativeBranch)
{
	UTestCalc* Native = Make<UTestCalc>();
	// The native body doubles its argument: 5 gives 10.
	EXPECT_EQ(Native->Scale(5), 10);
	EXPECT_EQ(Native->NativeScaleCalls, 1);

	UTestScriptedCalc* Scripted = Make<UTestScriptedCalc>();
	// The override adds one to the native result: 5 gives 10, then 11.
	EXPECT_EQ(Scripted->Scale(5), 11);
	EXPECT_EQ(Scripted->ScriptScaleCalls, 1);
	// The counters belong to each object, so this 1 comes from the scripted call and not from the
	// one made on Native.
	EXPECT_EQ(Scripted->NativeScaleCalls, 1) << "the override called the native branch";
	const UFunction* Override = Scripted->FindFunction("Scale");
	EXPECT_EQ(Override->GetOuterUClass(), UTestScriptedCalc::StaticClass());
	// The override links back to the native function it replaces.
	EXPECT_EQ(Override->GetSuperFunction(), Native->FindFunction("Scale"));
	EXPECT_EQ(Override->GetParameters()[0]->GetName(), "Value");
	int32 Result = 0;
	// A call by name reaches the override too: 1 doubled is 2, plus one is 3.
	EXPECT_TRUE((CallFunctionByName<int32(int32)>(Scripted, "Scale", &Result, 1)));
	EXPECT_EQ(Result, 3);

	// An event without a native body: nothing runs (a default result) unless a script overrides it.
	EXPECT_EQ(Native->ReceiveGreeting("Ann"), "");
	EXPECT_EQ(Scripted->ReceiveGreeting("Ann"), "Hi Ann");
	EXPECT_TRUE(Native->FindFunction("ReceiveGreeting")->HasAllFunctionFlags(FUNC_Event | FUNC_BlueprintEvent));
	EXPECT_FALSE(Native->FindFunction("ReceiveGreeting")->HasAnyFunctionFlags(FUNC_Native));
}

TEST_F(Reflection, DynamicEventsReachBoundFunctionsAndGenericListeners)
{
	UTestCalc* Source = Make<UTestCalc>();
	UTestCalc* Target = Make<UTestCalc>();
	UTestListener* Listener = Make<UTestListener>();

	EXPECT_FALSE(Source->OnValueChanged.IsBound());
	Source->OnValueChanged.AddDynamic(Target, &UTestCalc::HandleValue);
	// The same target and function are already bound, so the unique variant adds nothing and the
	// count stays at 1.
	Source->OnValueChanged.AddUniqueDynamic(Target, &UTestCalc::HandleValue);
	EXPECT_EQ(Source->OnValueChanged.Num(), 1);
	EXPECT_TRUE(Source->OnValueChanged.IsAlreadyBound(Target, &UTestCalc::HandleValue));
	// The two events are OnValueChanged and OnPing, so OnValueChanged now has two bindings: Target
	// and the listener.
	EXPECT_EQ(Listener->ListenTo(Source), 2) << "one binding per Blueprint-assignable event";
	EXPECT_TRUE(Source->OnValueChanged.IsBound());

	Source->OnValueChanged.Broadcast(5, "Because, \"quoted\"");
	Source->OnPing.Broadcast();
	EXPECT_EQ(Target->Received, (TArray<FString>{"5/Because, \"quoted\""}));
	// An assertion rather than an expectation, because the checks below index into the array.
	ASSERT_EQ(Listener->Events.size(), 2u);
	// The generic listener sees the event's signature function, with the parameters as text under
	// their declared names. String values arrive without added quotes or escapes.
	EXPECT_EQ(Listener->Events[0].Function, "OnTestValueChanged__DelegateSignature");
	EXPECT_EQ(Listener->Events[0].Params.at("NewValue"), "5");
	EXPECT_EQ(Listener->Events[0].Params.at("Reason"), "Because, \"quoted\"");
	EXPECT_EQ(Listener->Events[1].Function, "OnTestPing__DelegateSignature");
	EXPECT_TRUE(Listener->Events[1].Params.empty());

	// Only Target's binding goes. The next broadcast leaves Target at one entry, while the
	// listener goes from 2 events to 3.
	Source->OnValueChanged.RemoveDynamic(Target, &UTestCalc::HandleValue);
	EXPECT_FALSE(Source->OnValueChanged.IsAlreadyBound(Target, &UTestCalc::HandleValue));
	Source->OnValueChanged.Broadcast(6, "Again");
	EXPECT_EQ(Target->Received.size(), 1u);
	EXPECT_EQ(Listener->Events.size(), 3u);

	// Refused bindings: a function that is not reflected, or of other parameters.
	FScopedOutputDeviceCapture Log;
	// Both attempts are logged and neither leaves a binding behind. HandleValue has the wrong
	// parameters for OnPing, which passes none.
	Source->OnValueChanged.AddDynamic(Target, &UTestCalc::NotReflected);
	Source->OnPing.AddDynamic(Target, &UTestCalc::HandleValue);
	EXPECT_FALSE(Source->OnPing.IsAlreadyBound(Target, &UTestCalc::HandleValue));
	EXPECT_EQ(Log.Count("Binding refused"), 2);

	// A listener that goes away is skipped, and dropped.
	Source->OnPing.AddDynamic(Target, &UTestCalc::HandlePing);
	Listener->RemoveFromRoot();
	// No collection runs before the broadcast, so it is the garbage mark that makes the binding
	// stale.
	Listener->MarkAsGarbage();
	Source->OnPing.Broadcast();
	EXPECT_EQ(Target->Pings, 1);
	EXPECT_EQ(Source->OnPing.Num(), 1);
	// The listener has already been unrooted and marked, so it is taken out of Made to keep
	// TearDown from touching it again.
	Made.erase(std::find(Made.begin(), Made.end(), Listener));

	// A single-cast dynamic delegate with a return value.
	FTestScaleDelegate Single;
	EXPECT_FALSE(Single.IsBound());
	Single.BindDynamic(Target, &UTestCalc::Triple);
	EXPECT_TRUE(Single.IsBound());
	// Triple returns three times its argument: 4 gives 12.
	EXPECT_EQ(Single.Execute(4), 12);
}

TEST_F(Reflection, AFunctionWithoutParametersListensThroughReflectionToAnyEvent)
{
	UTestCalc* Source = Make<UTestCalc>();
	UTestCalc* Target = Make<UTestCalc>();
	FScopedOutputDeviceCapture Log;
	// As a generic listener that reads the block in its ProcessEvent does; a function of other parameters may not.
	const FMulticastDelegateProperty* ValueChanged = FindFProperty<FMulticastDelegateProperty>(UTestCalc::StaticClass(), "OnValueChanged");
	ASSERT_TRUE(ValueChanged);
	FScriptDelegate ParameterlessPing;
	// This binds by function name, whereas AddDynamic takes a member function pointer.
	ParameterlessPing.BindUFunction(Target, "HandlePing");
	// The property describes the event; Source is the object whose event receives the binding.
	// HandlePing takes no parameters, so it is accepted although the event passes two.
	EXPECT_TRUE(ValueChanged->AddDelegate(ParameterlessPing, Source));
	FScriptDelegate Tripler;
	Tripler.BindUFunction(Target, "Triple");
	// Triple does take a parameter, and its list differs from the event's, so it is refused and
	// logged.
	EXPECT_FALSE(ValueChanged->AddDelegate(Tripler, Source));
	EXPECT_EQ(Log.Count("Binding refused"), 1);
	Source->OnValueChanged.Broadcast(7, "Any");
	EXPECT_EQ(Target->Pings, 1);
	EXPECT_TRUE(ValueChanged->RemoveDelegate(ParameterlessPing, Source));
	Source->OnValueChanged.Broadcast(8, "Gone");
	EXPECT_EQ(Target->Pings, 1);
	Source->OnValueChanged.AddDynamic(Target, &UTestCalc::HandlePing);
	// One refusal came from Triple above and the second from this AddDynamic, which rejects the
	// same HandlePing that the reflected route accepted.
	EXPECT_EQ(Log.Count("Binding refused"), 2) << "AddDynamic still wants the event's own parameters";
}

TEST_F(Reflection, InterfacesAreImplementedAndCast)
{
	UTestParrot* Parrot = Make<UTestParrot>();
	UTestNode* Node = Make<UTestNode>();
	EXPECT_TRUE(Parrot->Implements<UTestSpeaker>());
	EXPECT_FALSE(Node->Implements<UTestSpeaker>());
	EXPECT_TRUE(UTestParrot::StaticClass()->ImplementsInterface(UTestSpeaker::StaticClass()));
	EXPECT_TRUE(UTestSpeaker::StaticClass()->HasAllClassFlags(CLASS_Interface | CLASS_Abstract));
	ITestSpeaker* Speaker = Cast<ITestSpeaker>(Parrot);
	ASSERT_NE(Speaker, nullptr);
	EXPECT_EQ(Speaker->Speak(), "Hello");
	// The interface pointer leads back to the object that implements it.
	EXPECT_EQ(Speaker->_getUObject(), Parrot);
	EXPECT_EQ(Cast<ITestSpeaker>(Node), nullptr);
	EXPECT_EQ(Cast<UTestParrot>(Speaker), Parrot);
	// The weak pointer is typed on the interface and must hand back that interface pointer, not
	// the address of the object behind it.
	const TWeakObjectPtr<ITestSpeaker> Weak = Speaker;
	EXPECT_EQ(Weak.Get(), Speaker);
}
