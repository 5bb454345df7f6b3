#include "CoreUObjectTestTypes.h"

UENUM_REG(ETestFamily, "CoreUObjectTests", Generic, Xbox, PlayStation, Switch)
UENUM_REG(ETestIcon, "CoreUObjectTests", None, Gamepad, Keyboard, MAX)

IMPLEMENT_STRUCT(FTestDeviceRow)
{
	UPROPERTY_REG(Name, CPF_Edit);
	UPROPERTY_REG(bMatchPartOfName, CPF_Edit);
	UPROPERTY_REG(Family, CPF_Edit);
	UPROPERTY_REG(Note, CPF_Edit);
}

IMPLEMENT_STRUCT(FTestReferenceHolder)
{
	UPROPERTY_REG(Object, CPF_None);
	UPROPERTY_REG(List, CPF_None);
}

TArray<FString>& FDestroyLog::Names()
{
	static TArray<FString> N;
	return N;
}

TArray<bool>& FDestroyLog::InsideCollection()
{
	static TArray<bool> I;
	return I;
}

IMPLEMENT_CLASS(UTestNode)
{
	UPROPERTY_REG(Ref, CPF_None);
	UPROPERTY_REG(Items, CPF_None);
	UPROPERTY_REG(ByName, CPF_None);
	UPROPERTY_REG(Keyed, CPF_None);
	UPROPERTY_REG(Set, CPF_None);
	UPROPERTY_REG(Holder, CPF_None);
	UPROPERTY_REG(Holders, CPF_None);
	UPROPERTY_REG(Weak, CPF_None);
	UPROPERTY_REG(ClassRef, CPF_None);
}

void UTestNode::BeginDestroy()
{
	FDestroyLog::Names().push_back(GetName());
	FDestroyLog::InsideCollection().push_back(IsGarbageCollecting());
	Super::BeginDestroy();
}

UTestOwner::UTestOwner(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	ClassSeenInConstructor = GetClass();
	NameSeenInConstructor = GetName();
	Child = CreateDefaultSubobject<UTestNode>(FName("Child"));
}

IMPLEMENT_CLASS(UTestOwner)
{
	UPROPERTY_REG(Child, CPF_None);
}

IMPLEMENT_CLASS(UTestAbstractBase, CLASS_Abstract)
{
	UPROPERTY_REG(BaseValue, CPF_Edit);
	UPROPERTY_REG(BaseName, CPF_None);
}

IMPLEMENT_CLASS(UTestDerivedA)
{
	UPROPERTY_REG(Speed, CPF_Edit | CPF_SaveGame);
}

IMPLEMENT_CLASS(UTestDerivedB)
{
	UPROPERTY_REG(bFlag, CPF_Transient);
	UPROPERTY_REG(Family, CPF_None);
}

int32 UTestCalc::Scale(int32 Value) { return NATIVE_EVENT_CALL(Scale, Value); }
FString UTestCalc::ReceiveGreeting(const FString& Who) { return IMPLEMENTABLE_EVENT_CALL(ReceiveGreeting, Who); }

IMPLEMENT_CLASS(UTestCalc)
{
	UFUNCTION_REG(Add, FUNC_BlueprintCallable, "A", "B");
	UFUNCTION_REG(Describe, FUNC_BlueprintCallable, "Prefix", "Count");
	UFUNCTION_REG(SetLabel, FUNC_BlueprintCallable, "InLabel");
	UFUNCTION_REG(GetPair, FUNC_BlueprintCallable, "OutNumber", "OutText");
	UFUNCTION_REG(Echo, FUNC_BlueprintCallable, "Node");
	UFUNCTION_REG(HandleValue, FUNC_None, "NewValue", "Reason");
	UFUNCTION_REG(HandlePing, FUNC_None);
	UFUNCTION_REG(Triple, FUNC_None, "Value");
	UFUNCTION_EVENT_REG(Scale, FUNC_BlueprintCallable, "Value");
	UFUNCTION_IMPLEMENTABLE_EVENT_REG(ReceiveGreeting, FUNC_None, "Who");
	UPROPERTY_REG(OnValueChanged, CPF_BlueprintAssignable);
	UPROPERTY_REG(OnPing, CPF_BlueprintAssignable);
}

IMPLEMENT_CLASS(UTestScriptedCalc)
{
	UFUNCTION_SCRIPT_OVERRIDE_REG(Scale, ScriptScale);
	UFUNCTION_SCRIPT_OVERRIDE_REG(ReceiveGreeting, ScriptGreeting);
}

IMPLEMENT_CLASS(UTestListener) {}

void UTestListener::ProcessEvent(UFunction* Function, void* Parms)
{
	FEvent Event;
	Event.Function = GetNameSafe(Function);
	for (TFieldIterator<FProperty> It(Function); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_Parm))
		{
			Event.Params[It->GetName()] = It->ExportTextValue(It->ContainerPtrToValuePtr<void>(Parms));
		}
	}
	Events.push_back(std::move(Event));
	Super::ProcessEvent(Function, Parms);
}

int32 UTestListener::ListenTo(UObject* Target)
{
	int32 Bound = 0;
	for (TFieldIterator<FMulticastDelegateProperty> It(Target->GetClass()); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_BlueprintAssignable))
		{
			FScriptDelegate Delegate;
			Delegate.BindUFunction(this, FName("On_" + It->GetName()));
			Bound += It->AddDelegate(Delegate, Target) ? 1 : 0;
		}
	}
	return Bound;
}

IMPLEMENT_CLASS(UTestSpeaker) {}

IMPLEMENT_CLASS(UTestParrot)
{
	UIMPLEMENTS(ITestSpeaker);
}

UTestSettings::UTestSettings()
{
	Rows.push_back({FName("ConstructorRow"), true, ETestFamily::Switch, FString()});
	Tags = {"a", "b"};
}

IMPLEMENT_CLASS(UTestSettings, CLASS_Config | CLASS_DefaultConfig, "Game")
{
	UPROPERTY_REG(Rows, CPF_Config | CPF_Edit);
	UPROPERTY_REG(Volume, CPF_Config | CPF_Edit);
	UPROPERTY_REG(Title, CPF_Config | CPF_Edit);
	UPROPERTY_REG(Tags, CPF_Config | CPF_Edit);
	UPROPERTY_REG(NotConfig, CPF_Edit);
}

IMPLEMENT_CLASS(UTestUnsetSettings, CLASS_Config, "Game")
{
	UPROPERTY_REG(Rows, CPF_Config);
	UPROPERTY_REG(Volume, CPF_Config);
	UPROPERTY_REG(Title, CPF_Config);
}

IMPLEMENT_CLASS(UTestDerivedSettings) {}

IMPLEMENT_CLASS(UTestInputSettings, CLASS_Config, "Input")
{
	UPROPERTY_REG(DeadZone, CPF_Config);
}

IMPLEMENT_STRUCT(FTestKey)
{
	UPROPERTY_REG(KeyName, CPF_None);
}

bool FTestKey::ExportTextItem(FString& ValueStr, const FTestKey&, UObject*, int32, UObject*) const
{
	ValueStr += KeyName.ToString();
	return true;
}

bool FTestKey::ImportTextItem(const TCHAR*& Buffer, int32, UObject*, FOutputDevice* ErrorText)
{
	const TCHAR* End = Buffer;
	while ((*End >= 'A' && *End <= 'Z') || (*End >= 'a' && *End <= 'z') || (*End >= '0' && *End <= '9') || *End == '_')
	{
		++End;
	}
	if (End == Buffer)
	{
		if (ErrorText)
		{
			ErrorText->Log("expected a key name");
		}
		return false;
	}
	KeyName = FName(std::string_view(Buffer, size_t(End - Buffer)));
	Buffer = End;
	return true;
}

IMPLEMENT_CLASS(UTestAllTypes)
{
	UPROPERTY_REG(bBool, CPF_None);
	UPROPERTY_REG(I8, CPF_None);
	UPROPERTY_REG(I16, CPF_None);
	UPROPERTY_REG(I32, CPF_None);
	UPROPERTY_REG(I64, CPF_None);
	UPROPERTY_REG(U8, CPF_None);
	UPROPERTY_REG(U16, CPF_None);
	UPROPERTY_REG(U32, CPF_None);
	UPROPERTY_REG(U64, CPF_None);
	UPROPERTY_REG(F, CPF_None);
	UPROPERTY_REG(D, CPF_None);
	UPROPERTY_REG(Str, CPF_None);
	UPROPERTY_REG(Name, CPF_None);
	UPROPERTY_REG(Text, CPF_None);
	UPROPERTY_REG(Family, CPF_None);
	UPROPERTY_REG(Row, CPF_None);
	UPROPERTY_REG(Rows, CPF_None);
	UPROPERTY_REG(Numbers, CPF_None);
	UPROPERTY_REG(Strings, CPF_None);
	UPROPERTY_REG(Map, CPF_None);
	UPROPERTY_REG(NameSet, CPF_None);
	UPROPERTY_REG(Object, CPF_None);
	UPROPERTY_REG(Class, CPF_None);
	UPROPERTY_REG(Soft, CPF_None);
	UPROPERTY_REG(SoftClass, CPF_None);
	UPROPERTY_REG(Path, CPF_None);
	UPROPERTY_REG(Nested, CPF_None);
	UPROPERTY_REG(Color, CPF_None);
	UPROPERTY_REG(Points, CPF_None);
	UPROPERTY_REG(Margin, CPF_None);
	UPROPERTY_REG(Key, CPF_None);
	UPROPERTY_REG(Keys, CPF_None);
}
