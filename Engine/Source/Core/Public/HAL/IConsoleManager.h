#pragma once
// Console variables and commands.
//
// Every variable keeps one value per set-by layer; the highest layer that
// holds a value is in effect and is the top byte of GetFlags(). A set at a
// lower layer is kept (it shows again once the layers above are unset) but
// does not change the value in effect. Change callbacks fire on every set and
// on every unset that removed a value.
//
// Objects handed out by the manager stay valid for the life of the process:
// unregistering marks an object ECVF_Unregistered and takes it out of the
// name table, so a pointer kept by other code never dangles.

#include "CoreTypes.h"
#include "Containers/Aliases.h"
#include "Delegates/Delegate.h"

#include <atomic>
#include <mutex>
#include <type_traits>
#include <string_view>

class FOutputDevice;
class UWorld;
class IConsoleObject;
class IConsoleVariable;
class IConsoleCommand;

enum EConsoleVariableFlags : uint32
{
	ECVF_FlagMask = 0x0000ffff,
	ECVF_Default = 0x0,
	/** Meant for development only; hidden from players in a shipping game. */
	ECVF_Cheat = 0x1,
	/** Created by a set before anything registered it. */
	ECVF_CreatedFromIni = 0x2,
	/** The console refuses to change it; code and config files still may. */
	ECVF_ReadOnly = 0x4,
	/** Unregistered: no longer found by name. */
	ECVF_Unregistered = 0x8,
	ECVF_RenderThreadSafe = 0x10,
	/** Part of the scalability settings (the engine's quality levels). */
	ECVF_Scalability = 0x20,
	/** A scalability group ("sg." variables). */
	ECVF_ScalabilityGroup = 0x40,
	ECVF_Preview = 0x80,

	/** Which layer set the value; ordered by priority. */
	ECVF_SetByMask = 0xff000000,
	ECVF_SetByConstructor = 0x00000000,
	ECVF_SetByScalability = 0x02000000,
	ECVF_SetByGameSetting = 0x03000000,
	ECVF_SetByProjectSetting = 0x04000000,
	ECVF_SetBySystemSettingsIni = 0x05000000,
	ECVF_SetByDeviceProfile = 0x07000000,
	ECVF_SetByGameOverride = 0x09000000,
	ECVF_SetByConsoleVariablesIni = 0x0A000000,
	ECVF_SetByCommandline = 0x0D000000,
	ECVF_SetByCode = 0x0E000000,
	ECVF_SetByConsole = 0x10000000,
};

constexpr EConsoleVariableFlags operator|(EConsoleVariableFlags A, EConsoleVariableFlags B)
{
	return EConsoleVariableFlags(uint32(A) | uint32(B));
}
constexpr EConsoleVariableFlags operator&(EConsoleVariableFlags A, EConsoleVariableFlags B)
{
	return EConsoleVariableFlags(uint32(A) & uint32(B));
}
constexpr EConsoleVariableFlags operator~(EConsoleVariableFlags A) { return EConsoleVariableFlags(~uint32(A)); }
inline EConsoleVariableFlags& operator|=(EConsoleVariableFlags& A, EConsoleVariableFlags B) { return A = A | B; }
inline EConsoleVariableFlags& operator&=(EConsoleVariableFlags& A, EConsoleVariableFlags B) { return A = A & B; }

/** "Constructor", "Scalability", ... "Console": the name of the layer in SetBy's top byte. */
const char* GetConsoleVariableSetByName(EConsoleVariableFlags SetBy);

DECLARE_DELEGATE_OneParam(FConsoleVariableDelegate, IConsoleVariable*);
DECLARE_MULTICAST_DELEGATE_OneParam(FConsoleVariableMulticastDelegate, IConsoleVariable*);

DECLARE_DELEGATE(FConsoleCommandDelegate);
DECLARE_DELEGATE_OneParam(FConsoleCommandWithArgsDelegate, const TArray<FString>&);
DECLARE_DELEGATE_OneParam(FConsoleCommandWithWorldDelegate, UWorld*);
DECLARE_DELEGATE_TwoParams(FConsoleCommandWithWorldAndArgsDelegate, const TArray<FString>&, UWorld*);
DECLARE_DELEGATE_TwoParams(FConsoleCommandWithArgsAndOutputDeviceDelegate, const TArray<FString>&, FOutputDevice&);
DECLARE_DELEGATE_ThreeParams(FConsoleCommandWithWorldArgsAndOutputDeviceDelegate, const TArray<FString>&, UWorld*, FOutputDevice&);
DECLARE_DELEGATE_OneParam(FConsoleCommandWithOutputDeviceDelegate, FOutputDevice&);

/** Visits (Name, Object) pairs. */
DECLARE_DELEGATE_TwoParams(FConsoleObjectVisitor, const TCHAR*, IConsoleObject*);

/**
 * The value of a plain (non-reference) variable, readable from any thread
 * without tearing.
 */
template <class T>
class TConsoleVariableData
{
public:
	explicit TConsoleVariableData(const T& DefaultValue) : Value(DefaultValue) {}
	T GetValueOnGameThread() const { return Value.load(std::memory_order_acquire); }
	T GetValueOnRenderThread() const { return Value.load(std::memory_order_acquire); }
	T GetValueOnAnyThread(bool /*bForceGameThread*/ = false) const { return Value.load(std::memory_order_acquire); }
	/** Written by the variable that owns this value. */
	void SetValueInternal(const T& InValue) { Value.store(InValue, std::memory_order_release); }

private:
	std::atomic<T> Value;
};

template <>
class TConsoleVariableData<FString>
{
public:
	explicit TConsoleVariableData(const FString& DefaultValue) : Value(DefaultValue) {}
	FString GetValueOnGameThread() const { return Get(); }
	FString GetValueOnRenderThread() const { return Get(); }
	FString GetValueOnAnyThread(bool /*bForceGameThread*/ = false) const { return Get(); }
	void SetValueInternal(const FString& InValue)
	{
		std::lock_guard Lock(Mutex);
		Value = InValue;
	}

private:
	FString Get() const
	{
		std::lock_guard Lock(Mutex);
		return Value;
	}
	mutable std::mutex Mutex;
	FString Value;
};

class IConsoleObject
{
public:
	virtual ~IConsoleObject() = default;

	virtual const TCHAR* GetHelp() const = 0;
	virtual void SetHelp(const TCHAR* Value) = 0;
	/** For a variable, the top byte is the set-by layer in effect. */
	virtual EConsoleVariableFlags GetFlags() const = 0;
	/** Sets the flag bits; set-by bits are ignored (the value layers own them). */
	virtual void SetFlags(const EConsoleVariableFlags Value) = 0;
	void ClearFlags(const EConsoleVariableFlags Value) { SetFlags(GetFlags() & ~Value); }
	bool TestFlags(const EConsoleVariableFlags Value) const { return (GetFlags() & Value) != 0; }

	virtual IConsoleVariable* AsVariable() { return nullptr; }
	virtual IConsoleCommand* AsCommand() { return nullptr; }

	virtual bool IsVariableBool() const { return false; }
	virtual bool IsVariableInt() const { return false; }
	virtual bool IsVariableFloat() const { return false; }
	virtual bool IsVariableString() const { return false; }

	/** The typed value of a plain variable of that type; null otherwise (reference variables included). */
	virtual TConsoleVariableData<bool>* AsVariableBool() { return nullptr; }
	virtual TConsoleVariableData<int32>* AsVariableInt() { return nullptr; }
	virtual TConsoleVariableData<float>* AsVariableFloat() { return nullptr; }
	virtual TConsoleVariableData<FString>* AsVariableString() { return nullptr; }
};

class IConsoleVariable : public IConsoleObject
{
public:
	/**
	 * Sets the value of one layer from text. Text the variable's type cannot
	 * hold (a word for a number) leaves everything as it was and logs a warning.
	 */
	virtual void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;
	virtual void Set(bool InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;
	virtual void Set(int32 InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;
	virtual void Set(float InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;
	void Set(const FString& InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(InValue.c_str(), SetBy); }

	/** Removes the value of one layer; the highest layer left takes effect. The Constructor layer stays. */
	virtual void Unset(EConsoleVariableFlags SetBy) = 0;

	virtual bool GetBool() const = 0;
	virtual int32 GetInt() const = 0;
	virtual float GetFloat() const = 0;
	virtual FString GetString() const = 0;

	void GetValue(bool& OutValue) const { OutValue = GetBool(); }
	void GetValue(int32& OutValue) const { OutValue = GetInt(); }
	void GetValue(float& OutValue) const { OutValue = GetFloat(); }
	void GetValue(FString& OutValue) const { OutValue = GetString(); }

	/** Replaces the single change callback (the multicast one is separate). */
	virtual void SetOnChangedCallback(const FConsoleVariableDelegate& Callback) = 0;
	virtual FConsoleVariableMulticastDelegate& OnChangedDelegate() = 0;

	IConsoleVariable* AsVariable() override { return this; }
};

class IConsoleCommand : public IConsoleObject
{
public:
	/** Runs the command; false when nothing was bound (or it was unregistered). */
	virtual bool Execute(const TArray<FString>& Args, UWorld* InWorld, FOutputDevice& OutputDevice) = 0;

	IConsoleCommand* AsCommand() override { return this; }
};

/** Identifies a registered sink. */
class FConsoleVariableSinkHandle
{
public:
	FConsoleVariableSinkHandle() = default;
	explicit FConsoleVariableSinkHandle(FDelegateHandle InHandle) : Handle(InHandle) {}
	bool IsValid() const { return Handle.IsValid(); }
	bool HasSameHandle(const FDelegateHandle& Other) const { return Handle == Other; }
	FDelegateHandle GetHandle() const { return Handle; }

private:
	FDelegateHandle Handle;
};

class IConsoleManager
{
public:
	static IConsoleManager& Get();

	virtual ~IConsoleManager() = default;

	// Registering a name that exists keeps the first object and warns. A
	// variable of the same kind and type is returned; otherwise the caller
	// gets a private variable no one else can find (never null).
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const TCHAR* DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;

	/** The variable's value lives in RefValue: every change is written there, reads come from there. */
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;

	/** A name taken already keeps its object; these then return null. */
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandDelegate& Command, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsDelegate& Command, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldDelegate& Command, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldAndArgsDelegate& Command, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsAndOutputDeviceDelegate& Command, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldArgsAndOutputDeviceDelegate& Command, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithOutputDeviceDelegate& Command, uint32 Flags = ECVF_Default) = 0;

	/**
	 * Takes the object out of the name table and marks it ECVF_Unregistered.
	 * The object itself stays valid: a variable keeps its value (a reference
	 * variable stops writing to the referenced storage), a command does nothing.
	 */
	virtual void UnregisterConsoleObject(IConsoleObject* ConsoleObject, bool bKeepState = true) = 0;
	virtual void UnregisterConsoleObject(const TCHAR* Name, bool bKeepState = true) = 0;

	/** Case-insensitive; null for unknown names and for commands. */
	virtual IConsoleVariable* FindConsoleVariable(const TCHAR* Name, bool bTrackFrequentCalls = true) const = 0;
	virtual IConsoleObject* FindConsoleObject(const TCHAR* Name, bool bTrackFrequentCalls = true) const = 0;
	virtual bool IsNameRegistered(const TCHAR* Name) const = 0;

	/** Visits registered objects whose name starts with the prefix (ignoring case), in name order. */
	virtual void ForEachConsoleObjectThatStartsWith(const FConsoleObjectVisitor& Visitor, const TCHAR* ThatStartsWith = TEXT("")) const = 0;

	/** Sinks run from CallAllConsoleVariableSinks when any variable changed since the last call. */
	virtual FConsoleVariableSinkHandle RegisterConsoleVariableSink_Handle(const FConsoleCommandDelegate& Command) = 0;
	virtual void UnregisterConsoleVariableSink_Handle(FConsoleVariableSinkHandle Handle) = 0;
	/** The engine calls this once per frame on the game thread. */
	virtual void CallAllConsoleVariableSinks() = 0;

	/**
	 * Runs one console line: "name value" sets a variable at the Console layer,
	 * "name" or "name ?" prints it, "name args..." runs a command. Returns
	 * whether the line named a registered object; otherwise answers
	 * "Command not recognized: <line>" on Ar.
	 */
	virtual bool ProcessUserConsoleInput(const TCHAR* InInput, FOutputDevice& Ar, UWorld* InWorld) = 0;
};

namespace NorvaConsole
{
/**
 * Splits a command list such as the value of -ExecCmds= ("a; b, c") into
 * lines at commas and semicolons outside double quotes; trims each and drops
 * empty ones. One pair of quotes around the whole list is removed.
 */
TArray<FString> SplitExecCmds(std::string_view List);

/** Splits command arguments at blanks; a double-quoted argument stays whole, without its quotes. */
TArray<FString> SplitArguments(std::string_view Text);
} // namespace NorvaConsole

/** Base of the static registration objects: unregisters what it registered when destroyed. */
class FAutoConsoleObject
{
public:
	FAutoConsoleObject(const FAutoConsoleObject&) = delete;
	FAutoConsoleObject& operator=(const FAutoConsoleObject&) = delete;

	IConsoleVariable* AsVariable() { return Target ? Target->AsVariable() : nullptr; }
	const IConsoleVariable* AsVariable() const { return Target ? Target->AsVariable() : nullptr; }

protected:
	explicit FAutoConsoleObject(const TCHAR* Name) : Existing(IConsoleManager::Get().FindConsoleObject(Name, false)) {}
	virtual ~FAutoConsoleObject()
	{
		// A duplicate registration got the first object back; that one is not ours to remove.
		if (Target && Target != Existing)
		{
			IConsoleManager::Get().UnregisterConsoleObject(Target);
		}
	}
	void SetTarget(IConsoleObject* InTarget) { Target = InTarget; }
	IConsoleObject* GetTarget() const { return Target; }

private:
	IConsoleObject* Existing = nullptr;
	IConsoleObject* Target = nullptr;
};

template <class T>
class TAutoConsoleVariable : public FAutoConsoleObject
{
	static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int32> || std::is_same_v<T, float> || std::is_same_v<T, FString>,
		"console variables hold bool, int32, float or FString");

public:
	TAutoConsoleVariable(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help, EConsoleVariableFlags Flags = ECVF_Default)
		: FAutoConsoleObject(Name)
	{
		Register(Name, DefaultValue, Help, Flags);
	}
	TAutoConsoleVariable(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help, const FConsoleVariableDelegate& Callback,
		EConsoleVariableFlags Flags = ECVF_Default)
		: FAutoConsoleObject(Name)
	{
		Register(Name, DefaultValue, Help, Flags);
		AsVariable()->SetOnChangedCallback(Callback);
	}

	T GetValueOnGameThread() const { return Data->GetValueOnGameThread(); }
	T GetValueOnRenderThread() const { return Data->GetValueOnRenderThread(); }
	T GetValueOnAnyThread(bool bForceGameThread = false) const { return Data->GetValueOnAnyThread(bForceGameThread); }

	IConsoleVariable& operator*() { return *AsVariable(); }
	const IConsoleVariable& operator*() const { return *AsVariable(); }
	IConsoleVariable* operator->() { return AsVariable(); }
	const IConsoleVariable* operator->() const { return AsVariable(); }

private:
	void Register(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help, EConsoleVariableFlags Flags)
	{
		IConsoleVariable* Variable = IConsoleManager::Get().RegisterConsoleVariable(Name, DefaultValue, Help, uint32(Flags));
		SetTarget(Variable);
		if constexpr (std::is_same_v<T, bool>)
		{
			Data = Variable->AsVariableBool();
		}
		else if constexpr (std::is_same_v<T, int32>)
		{
			Data = Variable->AsVariableInt();
		}
		else if constexpr (std::is_same_v<T, float>)
		{
			Data = Variable->AsVariableFloat();
		}
		else
		{
			Data = Variable->AsVariableString();
		}
	}

	TConsoleVariableData<T>* Data = nullptr;
};

class FAutoConsoleVariableRef : public FAutoConsoleObject
{
public:
	FAutoConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(Name)
	{
		SetTarget(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags));
	}
	FAutoConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(Name)
	{
		SetTarget(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags));
	}
	FAutoConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(Name)
	{
		SetTarget(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags));
	}
	FAutoConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(Name)
	{
		SetTarget(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags));
	}
	template <class T>
	FAutoConsoleVariableRef(const TCHAR* Name, T& RefValue, const TCHAR* Help, const FConsoleVariableDelegate& Callback,
		uint32 Flags = ECVF_Default)
		: FAutoConsoleVariableRef(Name, RefValue, Help, Flags)
	{
		AsVariable()->SetOnChangedCallback(Callback);
	}

	IConsoleVariable& operator*() { return *AsVariable(); }
	IConsoleVariable* operator->() { return AsVariable(); }
};

class FAutoConsoleCommand : public FAutoConsoleObject
{
public:
	FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandDelegate& Command, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(Name)
	{
		SetTarget(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags));
	}
	FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsDelegate& Command, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(Name)
	{
		SetTarget(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags));
	}
	FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsAndOutputDeviceDelegate& Command,
		uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(Name)
	{
		SetTarget(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags));
	}
	FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldArgsAndOutputDeviceDelegate& Command,
		uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(Name)
	{
		SetTarget(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags));
	}
};

class FAutoConsoleCommandWithWorld : public FAutoConsoleObject
{
public:
	FAutoConsoleCommandWithWorld(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldDelegate& Command,
		uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(Name)
	{
		SetTarget(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags));
	}
};

class FAutoConsoleCommandWithWorldAndArgs : public FAutoConsoleObject
{
public:
	FAutoConsoleCommandWithWorldAndArgs(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldAndArgsDelegate& Command,
		uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(Name)
	{
		SetTarget(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags));
	}
};

class FAutoConsoleCommandWithOutputDevice : public FAutoConsoleObject
{
public:
	FAutoConsoleCommandWithOutputDevice(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithOutputDeviceDelegate& Command,
		uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(Name)
	{
		SetTarget(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags));
	}
};

class FAutoConsoleCommandWithWorldArgsAndOutputDevice : public FAutoConsoleObject
{
public:
	FAutoConsoleCommandWithWorldArgsAndOutputDevice(const TCHAR* Name, const TCHAR* Help,
		const FConsoleCommandWithWorldArgsAndOutputDeviceDelegate& Command, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(Name)
	{
		SetTarget(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags));
	}
};

/** Registers a sink for its lifetime. */
class FAutoConsoleVariableSink
{
public:
	explicit FAutoConsoleVariableSink(const FConsoleCommandDelegate& InCommand)
		: Handle(IConsoleManager::Get().RegisterConsoleVariableSink_Handle(InCommand))
	{
	}
	~FAutoConsoleVariableSink() { IConsoleManager::Get().UnregisterConsoleVariableSink_Handle(Handle); }
	FAutoConsoleVariableSink(const FAutoConsoleVariableSink&) = delete;
	FAutoConsoleVariableSink& operator=(const FAutoConsoleVariableSink&) = delete;

private:
	FConsoleVariableSinkHandle Handle;
};
