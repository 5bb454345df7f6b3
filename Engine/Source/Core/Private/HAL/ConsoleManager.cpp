/*
 * Implements the console registry: variables that keep one value per set-by layer, commands that
 * wrap a delegate, and the manager that finds both by name without regard to case. A typed line
 * goes from ProcessUserConsoleInput through FindEntry to Execute or TrySet. An accepted value goes
 * through Store and Apply to NotifyChanged, which also raises the flag that
 * CallAllConsoleVariableSinks consumes. Unregistering removes the name and retires the object but
 * does not free it, so pointers held elsewhere stay valid. Delegates are called after the locks
 * taken here are released, so they may call back in.
 */
#include "HAL/IConsoleManager.h"

#include "HAL/ConsoleValueText.h"
#include "Logging/LogMacros.h"
#include "Misc/OutputDevice.h"
#include "Misc/StringUtils.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogConsoleManager, Log, All);

using namespace NorvaConsole;

namespace
{
// Set by every change of any variable; CallAllConsoleVariableSinks consumes it.
std::atomic<bool> GConsoleVariablesChanged{false};

// Strips the other flag bits and leaves the number by which layers are stored and compared.
uint32 SetByLayer(EConsoleVariableFlags SetBy) { return uint32(SetBy) & uint32(ECVF_SetByMask); }

/** The manager's side of every object it made. */
class FConsoleEntry
{
public:
	explicit FConsoleEntry(std::string InName) : Name(std::move(InName)) {}
	virtual ~FConsoleEntry() = default;
	// The entry and the console interface are separate bases of the concrete classes, so the
	// conversion has to be made where both are known.
	virtual IConsoleObject* AsObject() = 0;
	/** Called once the object left the name table: stop reaching outside storage or code. */
	virtual void Retire() = 0;
	/** Flags an object made under a name it cannot own; it still serves its caller. */
	virtual void MarkUnregistered() = 0;
	const std::string& GetName() const { return Name; }

private:
	// Constant, so it can be read without a lock and keeps matching the key in the manager's
	// table.
	const std::string Name;
};

/** Help text and flag bits shared by variables and commands. */
class FConsoleObjectMeta
{
public:
	FConsoleObjectMeta(const TCHAR* InHelp, uint32 InFlags)
		: Help(InHelp ? InHelp : ""), FlagBits(InFlags & ~uint32(ECVF_SetByMask))
	{
	}
	const TCHAR* GetHelp() const { return Help.c_str(); }
	void SetHelp(const TCHAR* Value) { Help = Value ? Value : ""; }
	uint32 GetBits() const { return FlagBits.load(); }
	void SetBits(uint32 Value)
	{
		// Unregistered is the manager's to set; set-by bits belong to the value layers.
		const uint32 Kept = FlagBits.load() & uint32(ECVF_Unregistered);
		FlagBits.store((Value & ~uint32(ECVF_SetByMask) & ~uint32(ECVF_Unregistered)) | Kept);
	}
	// An atomic OR, so the other bits stay as they are.
	void MarkUnregistered() { FlagBits.fetch_or(uint32(ECVF_Unregistered)); }

private:
	FString Help;
	std::atomic<uint32> FlagBits;
};

// The part of a variable that does not depend on its value type. Typed console input works through
// this class, since TrySet takes text for whatever type lies behind it.
class FConsoleVariableBase : public IConsoleVariable, public FConsoleEntry
{
public:
	FConsoleVariableBase(std::string InName, const TCHAR* InHelp, uint32 InFlags) : FConsoleEntry(std::move(InName)), Meta(InHelp, InFlags) {}

	const TCHAR* GetHelp() const override { return Meta.GetHelp(); }
	void SetHelp(const TCHAR* Value) override { Meta.SetHelp(Value); }
	// The set-by part comes from TopLayer, so the flags name the layer whose value is in effect.
	EConsoleVariableFlags GetFlags() const override { return EConsoleVariableFlags(Meta.GetBits() | TopLayer.load()); }
	void SetFlags(const EConsoleVariableFlags Value) override { Meta.SetBits(Value); }

	void SetOnChangedCallback(const FConsoleVariableDelegate& Callback) override
	{
		std::lock_guard Lock(Mutex);
		OnChangedCallback = Callback;
	}
	FConsoleVariableMulticastDelegate& OnChangedDelegate() override { return OnChanged; }

	IConsoleObject* AsObject() override { return this; }
	void MarkUnregistered() override { Meta.MarkUnregistered(); }
	virtual bool IsReference() const = 0;

	/** Sets from text; on refusal says why in OutError (and logs it). */
	virtual bool TrySet(const TCHAR* InValue, EConsoleVariableFlags SetBy, FString& OutError) = 0;

protected:
	/** The console may not change a read-only variable; code and config files may. */
	bool MaySet(EConsoleVariableFlags SetBy, FString& OutError) const
	{
		// Only the layer is compared, so extra flag bits passed along with SetByConsole do not get
		// round the refusal.
		if ((Meta.GetBits() & ECVF_ReadOnly) != 0 && SetByLayer(SetBy) == uint32(ECVF_SetByConsole))
		{
			OutError = "Console variable " + GetName() + " is read-only; it cannot be set from the console.";
			UE_LOG(LogConsoleManager, Warning, "%s", OutError.c_str());
			return false;
		}
		return true;
	}

	// Call with Mutex released: it is locked here to copy the callback and is not recursive. The
	// callbacks then run unlocked and may read or set this variable.
	void NotifyChanged()
	{
		FConsoleVariableDelegate Callback;
		{
			std::lock_guard Lock(Mutex);
			Callback = OnChangedCallback;
		}
		GConsoleVariablesChanged.store(true);
		Callback.ExecuteIfBound(this);
		OnChanged.Broadcast(this);
	}

	mutable std::mutex Mutex; // guards the layers, the callback and referenced storage
	// The highest key in Layers. It changes only under Mutex, and is atomic so that GetFlags can
	// read it without locking.
	std::atomic<uint32> TopLayer{uint32(ECVF_SetByConstructor)};
	FConsoleObjectMeta Meta;

private:
	FConsoleVariableDelegate OnChangedCallback;
	FConsoleVariableMulticastDelegate OnChanged;
};

// A variable of one value type. Layers remembers the last value set on each layer, and the top
// layer's value is copied to where readers look: Data for a plain variable, the external storage
// for a reference. With default 1, a 5 on a high layer takes effect; a later 3 on a lower layer is
// only remembered, and comes into effect when the high layer is unset.
template <class T>
class FConsoleVariable final : public FConsoleVariableBase
{
	using FTraits = TConsoleValueTraits<T>;

public:
	/** External is the referenced storage of a reference variable, null for a plain one. */
	FConsoleVariable(std::string InName, const T& DefaultValue, T* InExternal, const TCHAR* InHelp, uint32 InFlags)
		: FConsoleVariableBase(std::move(InName), InHelp, InFlags), Data(DefaultValue), External(InExternal), bIsReference(InExternal != nullptr)
	{
		// Unset falls back on this entry, and its std::prev(Layers.end()) needs a map that is
		// never empty.
		Layers[uint32(ECVF_SetByConstructor)] = DefaultValue;
	}

	using IConsoleVariable::Set;
	void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy) override
	{
		// The error text can be dropped here because TrySet has already logged it.
		FString Error;
		TrySet(InValue, SetBy, Error);
	}
	void Set(bool InValue, EConsoleVariableFlags SetBy) override
	{
		T Value;
		// SetConverted takes Value by reference, so it sees the converted result whatever order
		// the arguments are evaluated in. After a failed conversion it does not read Value.
		SetConverted(FTraits::FromBool(InValue, Value), Value, BoolToText(InValue), SetBy);
	}
	void Set(int32 InValue, EConsoleVariableFlags SetBy) override
	{
		T Value;
		SetConverted(FTraits::FromInt(InValue, Value), Value, std::to_string(InValue), SetBy);
	}
	void Set(float InValue, EConsoleVariableFlags SetBy) override
	{
		T Value;
		SetConverted(FTraits::FromFloat(InValue, Value), Value, std::to_string(InValue), SetBy);
	}

	bool TrySet(const TCHAR* InValue, EConsoleVariableFlags SetBy, FString& OutError) override
	{
		// Null counts as empty text. Parsing comes before the permission check, so bad text for a
		// read-only variable is reported as a bad value.
		const std::string_view Text = InValue ? InValue : "";
		T Value;
		if (!FTraits::FromText(Text, Value))
		{
			OutError = Rejection(Text);
			UE_LOG(LogConsoleManager, Warning, "%s", OutError.c_str());
			return false;
		}
		if (!MaySet(SetBy, OutError))
		{
			return false;
		}
		Store(Value, SetBy);
		return true;
	}

	void Unset(EConsoleVariableFlags SetBy) override
	{
		const uint32 Layer = SetByLayer(SetBy);
		if (Layer == uint32(ECVF_SetByConstructor))
		{
			return; // the default always stays
		}
		{
			std::lock_guard Lock(Mutex);
			const auto It = Layers.find(Layer);
			// A layer that was never set changes nothing, so no callback runs.
			if (It == Layers.end())
			{
				return;
			}
			Layers.erase(It);
			if (Layer == TopLayer.load())
			{
				// The map is sorted by layer, so its last entry is the next one to take effect.
				// With layers 0, 4 and 9 holding 1, 3 and 5, unsetting 9 makes 4 the top and
				// applies 3.
				const auto Top = std::prev(Layers.end());
				TopLayer.store(Top->first);
				Apply(Top->second);
			}
		}
		// Also reached when a layer below the top was removed, so callbacks can run although the
		// effective value is the same.
		NotifyChanged();
	}

	bool GetBool() const override { return FTraits::ToBool(Current()); }
	int32 GetInt() const override { return FTraits::ToInt(Current()); }
	float GetFloat() const override { return FTraits::ToFloat(Current()); }
	FString GetString() const override { return FTraits::ToText(Current()); }

	bool IsVariableBool() const override { return std::is_same_v<T, bool>; }
	bool IsVariableInt() const override { return std::is_same_v<T, int32>; }
	bool IsVariableFloat() const override { return std::is_same_v<T, float>; }
	bool IsVariableString() const override { return std::is_same_v<T, FString>; }

	TConsoleVariableData<bool>* AsVariableBool() override { return DataAs<bool>(); }
	TConsoleVariableData<int32>* AsVariableInt() override { return DataAs<int32>(); }
	TConsoleVariableData<float>* AsVariableFloat() override { return DataAs<float>(); }
	TConsoleVariableData<FString>* AsVariableString() override { return DataAs<FString>(); }

	bool IsReference() const override { return bIsReference; }

	void Retire() override
	{
		Meta.MarkUnregistered();
		// Current and Apply use the external storage only under this lock. Once Retire returns,
		// this variable no longer touches it and the owner may free it.
		std::lock_guard Lock(Mutex);
		if (T* Storage = External.load())
		{
			// The referenced storage may die with its owner; keep the value here from now on.
			Data.SetValueInternal(*Storage);
			// Cleared after Data is filled, because Current reads Data without the lock as soon as
			// it sees null.
			External.store(nullptr);
		}
	}

private:
	// Gives out Data only when U is exactly T. A reference yields null because its value lives in
	// the external storage and Data is not kept up to date. The test uses bIsReference rather than
	// External so that the answer stays the same after Retire.
	template <class U>
	TConsoleVariableData<U>* DataAs()
	{
		if constexpr (std::is_same_v<T, U>)
		{
			return bIsReference ? nullptr : &Data;
		}
		else
		{
			return nullptr;
		}
	}

	// Call without Mutex held: GetString goes through Current, which may lock it.
	FString Rejection(std::string_view Text) const
	{
		return "Console variable " + GetName() + ": \"" + FString(Text) + "\" is not a valid " + FTraits::TypeName
			+ " value; it keeps \"" + GetString() + "\".";
	}

	// The shared end of the bool, int and float setters: a failed conversion or a refused layer
	// leaves the variable untouched and runs no callback.
	void SetConverted(bool bConverted, const T& Value, const FString& InputText, EConsoleVariableFlags SetBy)
	{
		FString Error;
		if (!bConverted)
		{
			Error = Rejection(InputText);
			UE_LOG(LogConsoleManager, Warning, "%s", Error.c_str());
			return;
		}
		if (MaySet(SetBy, Error))
		{
			Store(Value, SetBy);
		}
	}

	void Store(const T& Value, EConsoleVariableFlags SetBy)
	{
		const uint32 Layer = SetByLayer(SetBy);
		{
			std::lock_guard Lock(Mutex);
			Layers[Layer] = Value;
			// Equality counts as well, or a second Set on the top layer would be remembered
			// without taking effect.
			if (Layer >= TopLayer.load())
			{
				TopLayer.store(Layer);
				Apply(Value);
			}
		}
		// Runs after the lock's scope has closed, and also for a value that a higher layer hides.
		NotifyChanged();
	}

	/** Writes the value in effect; called with Mutex held. */
	void Apply(const T& Value)
	{
		if (T* Storage = External.load())
		{
			*Storage = Value;
		}
		else
		{
			Data.SetValueInternal(Value);
		}
	}

	T Current() const
	{
		// Spares plain variables the lock. A reference is checked again below, because Retire may
		// clear the pointer before the lock is obtained.
		if (!External.load())
		{
			return Data.GetValueOnAnyThread();
		}
		std::lock_guard Lock(Mutex);
		if (const T* Storage = External.load())
		{
			return *Storage;
		}
		return Data.GetValueOnAnyThread();
	}

	std::map<uint32, T> Layers; // set-by layer -> value; the Constructor layer is always present
	TConsoleVariableData<T> Data;
	// Goes from set to null at most once, in Retire, and is never set again.
	std::atomic<T*> External;
	const bool bIsReference;
};

// A command whose delegate, whatever its signature, sits behind one common invoker. After Retire
// the object remains usable, but Execute returns false.
class FConsoleCommand final : public IConsoleCommand, public FConsoleEntry
{
public:
	/** Calls the bound delegate; false when it was not bound. */
	using FInvoker = std::function<bool(const TArray<FString>&, UWorld*, FOutputDevice&)>;

	FConsoleCommand(std::string InName, const TCHAR* InHelp, uint32 InFlags, FInvoker InInvoker)
		: FConsoleEntry(std::move(InName)), Meta(InHelp, InFlags), Invoker(std::move(InInvoker))
	{
	}

	const TCHAR* GetHelp() const override { return Meta.GetHelp(); }
	void SetHelp(const TCHAR* Value) override { Meta.SetHelp(Value); }
	EConsoleVariableFlags GetFlags() const override { return EConsoleVariableFlags(Meta.GetBits()); }
	void SetFlags(const EConsoleVariableFlags Value) override { Meta.SetBits(Value); }

	bool Execute(const TArray<FString>& Args, UWorld* InWorld, FOutputDevice& OutputDevice) override
	{
		// Running a copy keeps the callable alive and the mutex free, so a command may unregister
		// itself: Retire locks the same mutex and clears Invoker.
		FInvoker Copy;
		{
			std::lock_guard Lock(Mutex);
			Copy = Invoker;
		}
		// The first test matters after Retire, since calling an empty std::function throws.
		return Copy && Copy(Args, InWorld, OutputDevice);
	}

	IConsoleObject* AsObject() override { return this; }
	void MarkUnregistered() override { Meta.MarkUnregistered(); }
	void Retire() override
	{
		Meta.MarkUnregistered();
		std::lock_guard Lock(Mutex);
		Invoker = nullptr; // its object may be gone
	}

private:
	FConsoleObjectMeta Meta;
	std::mutex Mutex;
	FInvoker Invoker;
};

// Removes one outer pair, so "a b" becomes a b. The size test keeps a lone quote, which is both
// first and last character, from being treated as a pair.
FString StripSurroundingQuotes(std::string_view Text)
{
	if (Text.size() >= 2 && Text.front() == '"' && Text.back() == '"')
	{
		Text = Text.substr(1, Text.size() - 2);
	}
	return FString(Text);
}

bool IsValidObjectName(std::string_view Name)
{
	if (Name.empty())
	{
		return false;
	}
	// Refuses control characters, blanks and quotes, since typed input ends the name at the first
	// blank. The cast to uint8 keeps bytes from 0x80 up, as in UTF-8 names, from comparing as
	// negative and being refused.
	return std::none_of(Name.begin(), Name.end(), [](char C) { return uint8(C) <= 0x20 || C == '"'; });
}

/** Case-insensitive name order, spelling as the tie-break so that the order is total. */
bool NameLess(const std::string& A, const std::string& B)
{
	const size_t N = std::min(A.size(), B.size());
	for (size_t I = 0; I < N; ++I)
	{
		const char FA = StringUtils::FoldAscii(A[I]);
		const char FB = StringUtils::FoldAscii(B[I]);
		if (FA != FB)
		{
			return uint8(FA) < uint8(FB);
		}
	}
	// Reached when the shared length matches without case: r.A sorts before r.AB by length, and
	// Foo before foo by plain comparison.
	return A.size() != B.size() ? A.size() < B.size() : A < B;
}

bool StartsWithIgnoreCase(std::string_view Text, std::string_view Prefix)
{
	return Text.size() >= Prefix.size() && StringUtils::EqualsIgnoreCase(Text.substr(0, Prefix.size()), Prefix);
}

FString OneLine(std::string_view Text)
{
	FString Out(StringUtils::TrimView(Text));
	// Characters are replaced one for one, so a carriage return and line feed leave two blanks.
	std::replace_if(Out.begin(), Out.end(), [](char C) { return C == '\n' || C == '\r' || C == '\t'; }, ' ');
	return Out;
}

void PrintVariable(const std::string& Name, const IConsoleVariable& Variable, FOutputDevice& Ar)
{
	Ar.Logf("%s = \"%s\"  LastSetBy: %s", Name.c_str(), Variable.GetString().c_str(),
		GetConsoleVariableSetByName(Variable.GetFlags()));
}

// Owns the objects and the name table. Mutex guards those and SinkMutex guards the sinks; no
// method holds both, and neither is recursive, so private helpers that lock must be called with
// them free.
class FConsoleManager final : public IConsoleManager
{
public:
	FConsoleManager()
	{
		// Registered during construction, before a caller can reach the manager, so another
		// registration under this name is refused while it stands.
		RegisterCommand("help", "Lists every console variable and command with its help text.", ECVF_Default,
			[this](const TArray<FString>&, UWorld*, FOutputDevice& Ar) {
				ListAll(Ar);
				return true;
			});
	}

	IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help, uint32 Flags) override
	{
		// The null pointer marks a plain variable, which keeps its value in its own Data.
		return RegisterVariable<bool>(Name, DefaultValue, nullptr, Help, Flags);
	}
	IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help, uint32 Flags) override
	{
		return RegisterVariable<int32>(Name, DefaultValue, nullptr, Help, Flags);
	}
	IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help, uint32 Flags) override
	{
		return RegisterVariable<float>(Name, DefaultValue, nullptr, Help, Flags);
	}
	IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const TCHAR* DefaultValue, const TCHAR* Help, uint32 Flags) override
	{
		// A null default becomes the empty string.
		return RegisterVariable<FString>(Name, FString(DefaultValue ? DefaultValue : ""), nullptr, Help, Flags);
	}
	IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help, uint32 Flags) override
	{
		return RegisterVariable<FString>(Name, DefaultValue, nullptr, Help, Flags);
	}

	IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help, uint32 Flags) override
	{
		// The value held at registration becomes the default layer, and the address becomes the
		// live storage. RefValue must therefore outlive the registration, up to
		// UnregisterConsoleObject.
		return RegisterVariable<bool>(Name, RefValue, &RefValue, Help, Flags);
	}
	IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help, uint32 Flags) override
	{
		return RegisterVariable<int32>(Name, RefValue, &RefValue, Help, Flags);
	}
	IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help, uint32 Flags) override
	{
		return RegisterVariable<float>(Name, RefValue, &RefValue, Help, Flags);
	}
	IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help, uint32 Flags) override
	{
		return RegisterVariable<FString>(Name, RefValue, &RefValue, Help, Flags);
	}

	IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandDelegate& Command, uint32 Flags) override
	{
		// The overloads adapt their delegates to the common FInvoker shape and ignore the
		// parameters a delegate does not take. Command is captured by value, so the caller's own
		// delegate object need not live on.
		return RegisterCommand(Name, Help, Flags, [Command](const TArray<FString>&, UWorld*, FOutputDevice&) { return Command.ExecuteIfBound(); });
	}
	IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsDelegate& Command, uint32 Flags) override
	{
		return RegisterCommand(Name, Help, Flags,
			[Command](const TArray<FString>& Args, UWorld*, FOutputDevice&) { return Command.ExecuteIfBound(Args); });
	}
	IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldDelegate& Command, uint32 Flags) override
	{
		return RegisterCommand(Name, Help, Flags,
			[Command](const TArray<FString>&, UWorld* World, FOutputDevice&) { return Command.ExecuteIfBound(World); });
	}
	IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldAndArgsDelegate& Command,
		uint32 Flags) override
	{
		return RegisterCommand(Name, Help, Flags,
			[Command](const TArray<FString>& Args, UWorld* World, FOutputDevice&) { return Command.ExecuteIfBound(Args, World); });
	}
	IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsAndOutputDeviceDelegate& Command,
		uint32 Flags) override
	{
		return RegisterCommand(Name, Help, Flags,
			[Command](const TArray<FString>& Args, UWorld*, FOutputDevice& Ar) { return Command.ExecuteIfBound(Args, Ar); });
	}
	IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help,
		const FConsoleCommandWithWorldArgsAndOutputDeviceDelegate& Command, uint32 Flags) override
	{
		return RegisterCommand(Name, Help, Flags,
			[Command](const TArray<FString>& Args, UWorld* World, FOutputDevice& Ar) { return Command.ExecuteIfBound(Args, World, Ar); });
	}
	IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithOutputDeviceDelegate& Command,
		uint32 Flags) override
	{
		return RegisterCommand(Name, Help, Flags,
			[Command](const TArray<FString>&, UWorld*, FOutputDevice& Ar) { return Command.ExecuteIfBound(Ar); });
	}

	// The object is never freed (see the header), so bKeepState has nothing to choose.
	void UnregisterConsoleObject(IConsoleObject* ConsoleObject, bool /*bKeepState*/) override
	{
		// A cast across to the sibling base class. It yields null for a null pointer or for an
		// object that is not one of this manager's entries.
		FConsoleEntry* Entry = dynamic_cast<FConsoleEntry*>(ConsoleObject);
		if (!Entry)
		{
			return;
		}
		{
			std::lock_guard Lock(Mutex);
			const auto It = Objects.find(std::string_view(Entry->GetName()));
			// A private duplicate can bear the same name as the registered object, so the entry is
			// erased only if it is this very object.
			if (It != Objects.end() && It->second == Entry)
			{
				Objects.erase(It);
			}
		}
		// Done after the name is gone, so new lookups cannot reach the object, and outside Mutex
		// because Retire may take the object's own lock.
		Entry->Retire();
	}
	void UnregisterConsoleObject(const TCHAR* Name, bool bKeepState) override
	{
		// An unknown name gives a null pointer, which the overload above ignores.
		UnregisterConsoleObject(FindConsoleObject(Name, false), bKeepState);
	}

	IConsoleVariable* FindConsoleVariable(const TCHAR* Name, bool bTrackFrequentCalls) const override
	{
		IConsoleObject* Object = FindConsoleObject(Name, bTrackFrequentCalls);
		return Object ? Object->AsVariable() : nullptr;
	}
	IConsoleObject* FindConsoleObject(const TCHAR* Name, bool /*bTrackFrequentCalls*/) const override
	{
		FConsoleEntry* Entry = FindEntry(Name ? Name : "");
		return Entry ? Entry->AsObject() : nullptr;
	}
	bool IsNameRegistered(const TCHAR* Name) const override { return FindEntry(Name ? Name : "") != nullptr; }

	void ForEachConsoleObjectThatStartsWith(const FConsoleObjectVisitor& Visitor, const TCHAR* ThatStartsWith) const override
	{
		// Visit outside the lock: a visitor may look objects up or register new ones.
		for (const auto& [Name, Object] : Snapshot(ThatStartsWith ? ThatStartsWith : ""))
		{
			Visitor.ExecuteIfBound(Name.c_str(), Object);
		}
	}

	FConsoleVariableSinkHandle RegisterConsoleVariableSink_Handle(const FConsoleCommandDelegate& Command) override
	{
		const FDelegateHandle Handle(FDelegateHandle::GenerateNewHandle);
		std::lock_guard Lock(SinkMutex);
		Sinks.push_back({Handle, Command});
		return FConsoleVariableSinkHandle(Handle);
	}
	void UnregisterConsoleVariableSink_Handle(FConsoleVariableSinkHandle Handle) override
	{
		std::lock_guard Lock(SinkMutex);
		// Removes the sink by its handle; an unknown handle removes nothing.
		std::erase_if(Sinks, [&Handle](const FSink& Sink) { return Handle.HasSameHandle(Sink.Handle); });
	}
	void CallAllConsoleVariableSinks() override
	{
		// Tests and clears in one step, so ten changes since the last call cause one round of
		// sinks. A change made by a sink raises the flag again and is served by the next call.
		if (!GConsoleVariablesChanged.exchange(false))
		{
			return;
		}
		std::vector<FSink> Copy;
		{
			std::lock_guard Lock(SinkMutex);
			// Sinks run from the copy with SinkMutex free, so they may register or unregister
			// sinks themselves.
			Copy = Sinks;
		}
		for (const FSink& Sink : Copy)
		{
			// A sink may unregister another one whose owner is gone by now.
			if (IsSinkRegistered(Sink.Handle))
			{
				Sink.Command.ExecuteIfBound();
			}
		}
	}

	// Returns true once the name is found, even if the command reports failure or the value is
	// refused. False means an empty line or an unknown name.
	bool ProcessUserConsoleInput(const TCHAR* InInput, FOutputDevice& Ar, UWorld* InWorld) override
	{
		const std::string_view Line = StringUtils::TrimView(InInput ? InInput : "");
		if (Line.empty())
		{
			return false;
		}
		// For r.Foo "a b" the name is r.Foo and the rest is "a b", quotes included.
		const size_t NameEnd = std::min(Line.size(), size_t(std::find_if(Line.begin(), Line.end(), IsBlank) - Line.begin()));
		const std::string_view Name = Line.substr(0, NameEnd);
		const std::string_view Rest = StringUtils::TrimView(Line.substr(NameEnd));

		FConsoleEntry* Entry = FindEntry(Name);
		if (!Entry)
		{
			Ar.Logf("Command not recognized: %s", FString(Line).c_str());
			return false;
		}
		IConsoleObject* Object = Entry->AsObject();
		if (IConsoleCommand* Command = Object->AsCommand())
		{
			Command->Execute(SplitArguments(Rest), InWorld, Ar);
			return true;
		}

		auto* Variable = dynamic_cast<FConsoleVariableBase*>(Entry);
		if (!Variable)
		{
			return true;
		}
		// No value or a bare question mark is a query. To store that character in a text variable
		// it must be typed in quotes, and a pair of empty quotes sets empty text.
		if (Rest.empty() || Rest == "?")
		{
			PrintVariable(Entry->GetName(), *Variable, Ar);
			const FString Help = OneLine(Variable->GetHelp());
			if (!Help.empty())
			{
				Ar.Logf("  %s", Help.c_str());
			}
			return true;
		}
		// Variables take the whole rest as one value, unlike commands, whose text is split into
		// arguments.
		const FString Value = StripSurroundingQuotes(Rest);
		FString Error;
		if (!Variable->TrySet(Value.c_str(), ECVF_SetByConsole, Error))
		{
			Ar.Logf("%s", Error.c_str());
		}
		// Printed after success and refusal alike, so the user sees the value now in effect.
		PrintVariable(Entry->GetName(), *Variable, Ar);
		return true;
	}

private:
	struct FSink
	{
		FDelegateHandle Handle;
		FConsoleCommandDelegate Command;
	};

	// Returns a usable variable in every case. A repeat with the same type and kind gets the first
	// object, with its default, help and storage unchanged. A bad name, or one taken by something
	// else, gets a private object that lookups do not find.
	template <class T>
	IConsoleVariable* RegisterVariable(const TCHAR* InName, const T& DefaultValue, T* RefValue, const TCHAR* Help, uint32 Flags)
	{
		const std::string_view Name = InName ? InName : "";
		FString Problem;
		IConsoleVariable* Result = nullptr;
		{
			std::lock_guard Lock(Mutex);
			const auto It = Objects.find(Name);
			if (!IsValidObjectName(Name))
			{
				Problem = "Console variable name \"" + FString(Name) + "\" is not valid (empty or with blanks); it cannot be found by name.";
			}
			else if (It != Objects.end())
			{
				// Null if the name belongs to a command or to a variable of another type.
				auto* Existing = dynamic_cast<FConsoleVariable<T>*>(It->second);
				// A plain variable and a reference are not interchangeable even when their types
				// match, because they keep their value in different places.
				if (Existing && Existing->IsReference() == (RefValue != nullptr))
				{
					Problem = "Console variable " + It->second->GetName() + " is registered already; keeping the first registration.";
					Result = Existing;
				}
				else
				{
					Problem = "Console object " + It->second->GetName()
						+ " is registered already as something else; this registration cannot be found by name.";
				}
			}
			if (!Result)
			{
				auto Variable = std::make_unique<FConsoleVariable<T>>(FString(Name), DefaultValue, RefValue, Help, Flags);
				Result = Variable.get();
				// An empty Problem means the name is valid and free, so only then does the object
				// enter the table.
				if (Problem.empty())
				{
					Objects.emplace(FString(Name), Variable.get());
				}
				else
				{
					Variable->MarkUnregistered(); // a private variable: works for its caller, unknown to everyone else
				}
				// Takes ownership in both cases. Entries are not removed again, which keeps the
				// raw pointers in Objects and in callers valid.
				AllObjects.push_back(std::move(Variable));
			}
		}
		if (!Problem.empty())
		{
			// Logged with Mutex released, since a log handler that looked up a variable would need
			// it.
			UE_LOG(LogConsoleManager, Warning, "%s", Problem.c_str());
		}
		return Result;
	}

	// Stricter than RegisterVariable: a bad or taken name gives null and no private object, so
	// callers must check the result. The invoker is moved from only on success.
	IConsoleCommand* RegisterCommand(const TCHAR* InName, const TCHAR* Help, uint32 Flags, FConsoleCommand::FInvoker Invoker)
	{
		const std::string_view Name = InName ? InName : "";
		FString Problem;
		IConsoleCommand* Result = nullptr;
		{
			std::lock_guard Lock(Mutex);
			const auto It = Objects.find(Name);
			if (!IsValidObjectName(Name))
			{
				Problem = "Console command name \"" + FString(Name) + "\" is not valid (empty or with blanks); not registered.";
			}
			else if (It != Objects.end())
			{
				Problem = "Console object " + It->second->GetName() + " is registered already; keeping the first registration.";
			}
			else
			{
				auto Command = std::make_unique<FConsoleCommand>(FString(Name), Help, Flags, std::move(Invoker));
				Result = Command.get();
				Objects.emplace(FString(Name), Command.get());
				AllObjects.push_back(std::move(Command));
			}
		}
		if (!Problem.empty())
		{
			UE_LOG(LogConsoleManager, Warning, "%s", Problem.c_str());
		}
		return Result;
	}

	FConsoleEntry* FindEntry(std::string_view Name) const
	{
		std::lock_guard Lock(Mutex);
		const auto It = Objects.find(Name);
		// The pointer may be used after the lock is released, because unregistered entries are
		// retired and not freed.
		return It != Objects.end() ? It->second : nullptr;
	}

	// Copies the matching names and pointers under the lock so that callers can work without it.
	// An empty prefix matches everything.
	std::vector<std::pair<FString, IConsoleObject*>> Snapshot(std::string_view Prefix) const
	{
		std::vector<std::pair<FString, IConsoleObject*>> Out;
		{
			std::lock_guard Lock(Mutex);
			for (const auto& [Name, Entry] : Objects)
			{
				if (StartsWithIgnoreCase(Name, Prefix))
				{
					Out.emplace_back(Entry->GetName(), Entry->AsObject());
				}
			}
		}
		// The hash table has no useful order, so the copy is sorted to give stable listings and
		// visits.
		std::sort(Out.begin(), Out.end(), [](const auto& A, const auto& B) { return NameLess(A.first, B.first); });
		return Out;
	}

	void ListAll(FOutputDevice& Ar) const
	{
		Ar.Logf("Console variables and commands:");
		for (const auto& [Name, Object] : Snapshot(""))
		{
			const FString Help = OneLine(Object->GetHelp());
			if (IConsoleVariable* Variable = Object->AsVariable())
			{
				Ar.Logf("%s = \"%s\"  %s", Name.c_str(), Variable->GetString().c_str(), Help.c_str());
			}
			else
			{
				Ar.Logf("%s  %s", Name.c_str(), Help.c_str());
			}
		}
	}

	// Locks only for the search, so CallAllConsoleVariableSinks can ask before each call and still
	// run the sink unlocked.
	bool IsSinkRegistered(const FDelegateHandle& Handle) const
	{
		std::lock_guard Lock(SinkMutex);
		return std::any_of(Sinks.begin(), Sinks.end(), [&Handle](const FSink& Sink) { return Sink.Handle == Handle; });
	}

	mutable std::mutex Mutex;
	// Hash and equality both ignore case, so r.Foo and R.FOO are one entry. The pointers do not
	// own; AllObjects does.
	std::unordered_map<FString, FConsoleEntry*, StringUtils::FCaseInsensitiveHash, StringUtils::FCaseInsensitiveEqual> Objects;
	std::vector<std::unique_ptr<FConsoleEntry>> AllObjects; // every object ever made, found by name or not

	mutable std::mutex SinkMutex;
	std::vector<FSink> Sinks;
};
} // namespace

// Masks its argument first, so the full result of GetFlags can be passed. The returned strings are
// literals and need no freeing.
const char* GetConsoleVariableSetByName(EConsoleVariableFlags SetBy)
{
	switch (SetByLayer(SetBy))
	{
	case uint32(ECVF_SetByConstructor): return "Constructor";
	case uint32(ECVF_SetByScalability): return "Scalability";
	case uint32(ECVF_SetByGameSetting): return "GameSetting";
	case uint32(ECVF_SetByProjectSetting): return "ProjectSetting";
	case uint32(ECVF_SetBySystemSettingsIni): return "SystemSettingsIni";
	case uint32(ECVF_SetByDeviceProfile): return "DeviceProfile";
	case uint32(ECVF_SetByGameOverride): return "GameOverride";
	case uint32(ECVF_SetByConsoleVariablesIni): return "ConsoleVariablesIni";
	case uint32(ECVF_SetByCommandline): return "Commandline";
	case uint32(ECVF_SetByCode): return "Code";
	case uint32(ECVF_SetByConsole): return "Console";
	default: return "Unknown";
	}
}

// The manager is built by the first call, so static objects can register with it whatever order
// they are initialised in.
IConsoleManager& IConsoleManager::Get()
{
	// Never destroyed: static registration objects unregister from it while the program exits.
	static FConsoleManager* const Instance = new FConsoleManager();
	return *Instance;
}
