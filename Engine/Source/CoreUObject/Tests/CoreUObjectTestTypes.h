#pragma once
// Reflected types shared by the object system's tests.

#include "UObject/Object.h"

#include <map>
#include <string>
#include <vector>
#include "CoreUObjectTestTypes.generated.h"

UENUM()
enum class ETestFamily : uint8
{
	Generic,
	Xbox,
	PlayStation,
	Switch,
};

UENUM()
enum class ETestIcon : uint8
{
	None,
	Gamepad,
	Keyboard,
	MAX UMETA(Hidden)
};

USTRUCT()
struct FTestDeviceRow
{
	GENERATED_BODY()
	UPROPERTY(EditAnywhere)
	FName Name;
	UPROPERTY(EditAnywhere)
	bool bMatchPartOfName = false;
	UPROPERTY(EditAnywhere)
	ETestFamily Family = ETestFamily::Generic;
	UPROPERTY(EditAnywhere)
	FString Note;
	bool operator==(const FTestDeviceRow& O) const
	{
		return Name == O.Name && bMatchPartOfName == O.bMatchPartOfName && Family == O.Family && Note == O.Note;
	}
};

USTRUCT()
struct FTestReferenceHolder
{
	GENERATED_BODY()
	UPROPERTY()
	TObjectPtr<UObject> Object;
	UPROPERTY()
	TArray<UObject*> List;
};

/** Records the order in which objects were destroyed, and whether it was inside a collection. */
struct FDestroyLog
{
	static TArray<FString>& Names();
	static TArray<bool>& InsideCollection();
	static void Clear()
	{
		Names().clear();
		InsideCollection().clear();
	}
};

UCLASS()
class UTestNode : public UObject
{
	GENERATED_BODY()

	UPROPERTY()
	UObject* Ref = nullptr;
	UPROPERTY()
	TArray<TObjectPtr<UObject>> Items;
	UPROPERTY()
	TMap<FName, UObject*> ByName;
	UPROPERTY()
	TMap<UObject*, int32> Keyed;
	UPROPERTY()
	TSet<UObject*> Set;
	UPROPERTY()
	FTestReferenceHolder Holder;
	UPROPERTY()
	TArray<FTestReferenceHolder> Holders;
	UPROPERTY()
	TWeakObjectPtr<UObject> Weak;
	UPROPERTY()
	TSubclassOf<UObject> ClassRef;

	// Not reflected: does not keep anything alive.
	UObject* Unreported = nullptr;
	int32 Touches = 0;
	void Touch() { ++Touches; }

	void BeginDestroy() override;
};

/** Makes a default subobject in its constructor, as engine classes do. */
UCLASS()
class UTestOwner : public UObject
{
	GENERATED_BODY()

public:
	explicit UTestOwner(const FObjectInitializer& ObjectInitializer);
	UPROPERTY()
	TObjectPtr<UTestNode> Child;
	UClass* ClassSeenInConstructor = nullptr;
	FString NameSeenInConstructor;
};

/** A node of its own kind, for an owner that asks for it in place of its base's. */
UCLASS()
class UTestSpecialNode : public UTestNode
{
	GENERATED_BODY()
};

/** Asks its base for the special node as its child. */
UCLASS()
class UTestSpecialOwner : public UTestOwner
{
	GENERATED_BODY()

public:
	explicit UTestSpecialOwner(const FObjectInitializer& ObjectInitializer);
};

/** Asks its base for a child of a class that is no node. */
UCLASS()
class UTestWrongOwner : public UTestOwner
{
	GENERATED_BODY()

public:
	explicit UTestWrongOwner(const FObjectInitializer& ObjectInitializer);
};

UCLASS(Abstract)
class UTestAbstractBase : public UObject
{
	GENERATED_BODY()
	UPROPERTY(EditAnywhere)
	int32 BaseValue = 1;
	UPROPERTY()
	FString BaseName;
};

UCLASS()
class UTestDerivedA : public UTestAbstractBase
{
	GENERATED_BODY()
	UPROPERTY(EditAnywhere, SaveGame)
	float Speed = 2.5f;
};

UCLASS()
class UTestDerivedB : public UTestDerivedA
{
	GENERATED_BODY()
	UPROPERTY(Transient)
	bool bFlag = false;
	UPROPERTY()
	ETestFamily Family = ETestFamily::Switch;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnTestValueChanged, int32, NewValue, const FString&, Reason);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnTestPing);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnTestFamilyByte, TEnumAsByte<ETestFamily>, Family);
DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(int32, FTestScaleDelegate, int32, Value);

UCLASS()
class UTestCalc : public UObject
{
	GENERATED_BODY()

	UFUNCTION(BlueprintCallable)
	int32 Add(int32 A, int32 B) { ++Calls; return A + B; }
	UFUNCTION(BlueprintCallable)
	static FString Describe(const FString& Prefix, int32 Count) { return Prefix + ":" + std::to_string(Count); }
	UFUNCTION(BlueprintCallable)
	void SetLabel(const FString& InLabel) { Label = InLabel; }
	UFUNCTION(BlueprintCallable)
	void GetPair(int32& OutNumber, FString& OutText) const { OutNumber = 42; OutText = Label; }
	UFUNCTION(BlueprintCallable)
	UObject* Echo(UTestNode* Node) { return Node; }
	UFUNCTION()
	void HandleValue(int32 NewValue, const FString& Reason) { Received.push_back(std::to_string(NewValue) + "/" + Reason); }
	UFUNCTION()
	void HandlePing() { ++Pings; }
	UFUNCTION()
	int32 Triple(int32 Value) { return Value * 3; }
	void NotReflected(int32, const FString&) {}

	/** A Blueprint event with a native body. */
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	int32 Scale(int32 Value);
	virtual int32 Scale_Implementation(int32 Value) { ++NativeScaleCalls; return Value * 2; }

	/** A Blueprint event without a native body. */
	UFUNCTION(BlueprintImplementableEvent)
	FString ReceiveGreeting(const FString& Who);

	UPROPERTY(BlueprintAssignable)
	FOnTestValueChanged OnValueChanged;
	UPROPERTY(BlueprintAssignable)
	FOnTestPing OnPing;

	FString Label;
	int32 Calls = 0;
	int32 NativeScaleCalls = 0;
	int32 Pings = 0;
	TArray<FString> Received;
};

/** A "script" subclass: overrides the Scale event and calls the native branch too. */
UCLASS()
class UTestScriptedCalc : public UTestCalc
{
	GENERATED_BODY()
	UFUNCTION(ScriptOverride = Scale)
	int32 ScriptScale(int32 Value)
	{
		++ScriptScaleCalls;
		return Scale_Implementation(Value) + 1;
	}
	UFUNCTION(ScriptOverride = ReceiveGreeting)
	FString ScriptGreeting(const FString& Who) { return "Hi " + Who; }
	int32 ScriptScaleCalls = 0;
};

/** Watches any event it is bound to: records the event and its parameters by name. */
UCLASS()
class UTestListener : public UObject
{
	GENERATED_BODY()
	void ProcessEvent(UFunction* Function, void* Parms) override;
	struct FEvent
	{
		FString Function;
		std::map<FString, FString> Params;
	};
	TArray<FEvent> Events;
	/** Binds this listener to every Blueprint-assignable event of Target. */
	int32 ListenTo(UObject* Target);
};

UINTERFACE()
class UTestSpeaker : public UInterface
{
	GENERATED_BODY()
};

class ITestSpeaker
{
	GENERATED_BODY()
	virtual FString Speak() const = 0;
};

UCLASS()
class UTestParrot : public UObject, public ITestSpeaker
{
	GENERATED_BODY()
	FString Speak() const override { return "Hello"; }
};

UCLASS(Config = Game, DefaultConfig)
class UTestSettings : public UObject
{
	GENERATED_BODY()
	UTestSettings();
	UPROPERTY(EditAnywhere, Config)
	TArray<FTestDeviceRow> Rows;
	UPROPERTY(EditAnywhere, Config)
	int32 Volume = 7;
	UPROPERTY(EditAnywhere, Config)
	FString Title = "Default Title";
	UPROPERTY(EditAnywhere, Config)
	TArray<FString> Tags;
	UPROPERTY(EditAnywhere)
	int32 NotConfig = 5;
};

/** A config class with no section in the file: keeps its constructor defaults. */
UCLASS(Config = Game)
class UTestUnsetSettings : public UObject
{
	GENERATED_BODY()
	UTestUnsetSettings() { Rows.push_back({FName("ConstructorRow"), true, ETestFamily::Switch, FString()}); }
	UPROPERTY(Config)
	TArray<FTestDeviceRow> Rows;
	UPROPERTY(Config)
	int32 Volume = 7;
	UPROPERTY(Config)
	FString Title = "Default Title";
};

/** A subclass without a section of its own: inherits the values its super class read. */
UCLASS()
class UTestDerivedSettings : public UTestSettings
{
	GENERATED_BODY()
};

UCLASS(Config = Input)
class UTestInputSettings : public UObject
{
	GENERATED_BODY()
	UPROPERTY(Config)
	float DeadZone = 0.25f;
};

/** Numbers saved to and loaded from a config file. */
UCLASS(Config = Game)
class UTestNumberSettings : public UObject
{
	GENERATED_BODY()
	UPROPERTY(Config)
	float Limit = 0.0f;
	UPROPERTY(Config)
	double Scale = 0.0;
	UPROPERTY(Config)
	TArray<float> Steps;
	UPROPERTY(Config)
	FVector2D Point;
};

/** A structure with its own text form (as key names are written). */
USTRUCT()
struct FTestKey
{
	GENERATED_BODY()
	UPROPERTY()
	FName KeyName;
	bool ExportTextItem(FString& ValueStr, const FTestKey& DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const;
	bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText);
};

/** Every kind of property, for text round trips and the fuzz test. */
UCLASS()
class UTestAllTypes : public UObject
{
	GENERATED_BODY()
	UPROPERTY() bool bBool = false;
	UPROPERTY() int8 I8 = 0;
	UPROPERTY() int16 I16 = 0;
	UPROPERTY() int32 I32 = 0;
	UPROPERTY() int64 I64 = 0;
	UPROPERTY() uint8 U8 = 0;
	UPROPERTY() uint16 U16 = 0;
	UPROPERTY() uint32 U32 = 0;
	UPROPERTY() uint64 U64 = 0;
	UPROPERTY() float F = 0;
	UPROPERTY() double D = 0;
	UPROPERTY() FString Str;
	UPROPERTY() FName Name;
	UPROPERTY() FText Text;
	UPROPERTY() ETestFamily Family = ETestFamily::Generic;
	UPROPERTY() FTestDeviceRow Row;
	UPROPERTY() TArray<FTestDeviceRow> Rows;
	UPROPERTY() TArray<int32> Numbers;
	UPROPERTY() TArray<FString> Strings;
	UPROPERTY() TMap<FString, int32> Map;
	UPROPERTY() TSet<FName> NameSet;
	UPROPERTY() UObject* Object = nullptr;
	UPROPERTY() TSubclassOf<UTestAbstractBase> Class;
	UPROPERTY() TSoftObjectPtr<UTestNode> Soft;
	UPROPERTY() TSoftClassPtr<UTestAbstractBase> SoftClass;
	UPROPERTY() FSoftObjectPath Path;
	UPROPERTY() TArray<TArray<int32>> Nested;
	UPROPERTY() FLinearColor Color;
	UPROPERTY() TArray<FVector2D> Points;
	UPROPERTY() FMargin Margin;
	UPROPERTY() FTestKey Key;
	UPROPERTY() TArray<FTestKey> Keys;
};
