/*
 * Gives the shared test types their behaviour: a destruction log, owners that choose their child's
 * class, a listener that records events as text, and a key with its own text form. The log's two
 * lists are static and grow until cleared, so a test that reads them should clear them first.
 * ListenTo does the binding, and ProcessEvent then records what arrives.
 */
#include "CoreUObjectTestTypes.h"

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

void UTestNode::BeginDestroy()
{
	// Both lists grow together, so the same index in each describes one object.
	FDestroyLog::Names().push_back(GetName());
	FDestroyLog::InsideCollection().push_back(IsGarbageCollecting());
	Super::BeginDestroy();
}

// The class is set on the initializer before the base constructor runs, as that constructor
// creates "Child"; the names must match.
UTestSpecialOwner::UTestSpecialOwner(const FObjectInitializer& ObjectInitializer)
	: UTestOwner(ObjectInitializer.SetDefaultSubobjectClass<UTestSpecialNode>(FName("Child")))
{
}

UTestWrongOwner::UTestWrongOwner(const FObjectInitializer& ObjectInitializer)
	: UTestOwner(ObjectInitializer.SetDefaultSubobjectClass<UTestDerivedB>(FName("Child")))
{
}

UTestOwner::UTestOwner(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	ClassSeenInConstructor = GetClass();
	NameSeenInConstructor = GetName();
	Child = CreateDefaultSubobject<UTestNode>(FName("Child"));
}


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
			// An event named OnPing is bound under the name On_OnPing.
			Delegate.BindUFunction(this, FName("On_" + It->GetName()));
			Bound += It->AddDelegate(Delegate, Target) ? 1 : 0;
		}
	}
	return Bound;
}

UTestSettings::UTestSettings()
{
	Rows.push_back({FName("ConstructorRow"), true, ETestFamily::Switch, FString()});
	Tags = {"a", "b"};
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
	// With no key character, Buffer and KeyName stay untouched. Otherwise Buffer ends just past
	// the key: "Ab1,X" stops at the comma.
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

