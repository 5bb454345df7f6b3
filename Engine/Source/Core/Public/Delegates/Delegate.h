/*
 * Stores callables behind one type-erased signature and calls them either singly or as a list.
 * TDelegate pairs a std::function with a weak reference that is asked, before a checked call,
 * whether the target still exists. TMulticastDelegate keeps such delegates under unique handles in
 * a heap state; removal only marks an entry, and the erase waits until no broadcast is walking the
 * list. Broadcast holds its own reference to that state, so listeners may add, remove or destroy
 * the delegate while it runs. The list has no lock, so calls on one delegate must not overlap
 * across threads.
 */
#pragma once
// Single-cast and multicast delegates with the engine's binding kinds.
//
// Object bindings (UObject, weak lambda) hold a weak reference: a listener
// whose object is gone is skipped, and a multicast delegate drops it after
// the broadcast. The weak reference is made by DelegateWeakRefOf(Object),
// found by argument-dependent lookup: the object system declares it for its
// objects; anything else is treated as always alive.

#include "CoreTypes.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

/** What a delegate keeps of an object it does not own. */
struct FDelegateWeakRef
{
	// Used for address comparison only, never dereferenced here, so it may outlive the object.
	const void* Object = nullptr;
	std::function<bool()> IsAlive; // empty: always alive
	bool Alive() const { return !IsAlive || IsAlive(); }
};

namespace NorvaDelegates
{
struct FAnyObjectTag
{
	// Must stay implicit: the conversion makes the fallback accept every object pointer, yet rank
	// below an overload that takes the pointer directly.
	template <class T> FAnyObjectTag(const T*) {}
};
// Fallback for objects outside the object system: the caller keeps them alive.
inline FDelegateWeakRef DelegateWeakRefOf(FAnyObjectTag) { return {}; }

template <class T>
FDelegateWeakRef MakeWeakRef(const T* Object)
{
	using NorvaDelegates::DelegateWeakRefOf;
	// Unqualified on purpose: argument-dependent lookup adds overloads from the namespace of T,
	// and the using-declaration keeps the fallback in the candidate set.
	FDelegateWeakRef Ref = DelegateWeakRefOf(Object);
	// Set for the fallback too, whose result is empty; without it RemoveAll could not find
	// bindings to objects outside the object system.
	Ref.Object = Object;
	return Ref;
}
} // namespace NorvaDelegates

/** Identifies one binding of a multicast delegate. */
class FDelegateHandle
{
public:
	enum EGenerateNewHandleType { GenerateNewHandle };
	// A default handle has Id 0, which is never generated, so it is invalid and Remove rejects it.
	FDelegateHandle() = default;
	explicit FDelegateHandle(EGenerateNewHandleType) : Id(NextId()) {}
	bool IsValid() const { return Id != 0; }
	void Reset() { Id = 0; }
	bool operator==(const FDelegateHandle& O) const { return Id == O.Id; }
	bool operator!=(const FDelegateHandle& O) const { return Id != O.Id; }
	uint64 GetId() const { return Id; }

private:
	static uint64 NextId()
	{
		// One counter serves all signatures, and the pre-increment makes the first id 1. Being
		// atomic, it gives distinct ids even when handles are made on several threads.
		static std::atomic<uint64> Counter{0};
		return ++Counter;
	}
	uint64 Id = 0;
};

// Declared without a body, so only function signatures such as void(int32), matched by the
// specialization below, can be instantiated.
template <class Signature> class TDelegate;

template <class RetType, class... ParamTypes>
class TDelegate<RetType(ParamTypes...)>
{
public:
	using FFunction = std::function<RetType(ParamTypes...)>;

	TDelegate() = default;

	template <class F>
	static TDelegate CreateLambda(F&& Functor)
	{
		TDelegate D;
		D.BindLambda(std::forward<F>(Functor));
		return D;
	}
	static TDelegate CreateStatic(RetType (*Fn)(ParamTypes...))
	{
		TDelegate D;
		D.BindStatic(Fn);
		return D;
	}
	template <class UserClass, class MemFn>
	static TDelegate CreateRaw(UserClass* Object, MemFn Method)
	{
		TDelegate D;
		D.BindRaw(Object, Method);
		return D;
	}
	template <class UserClass, class MemFn>
	static TDelegate CreateUObject(UserClass* Object, MemFn Method)
	{
		TDelegate D;
		D.BindUObject(Object, Method);
		return D;
	}
	template <class UserClass, class F>
	static TDelegate CreateWeakLambda(UserClass* Object, F&& Functor)
	{
		TDelegate D;
		D.BindWeakLambda(Object, std::forward<F>(Functor));
		return D;
	}
	template <class UserClass, class MemFn>
	static TDelegate CreateSP(const std::shared_ptr<UserClass>& Object, MemFn Method)
	{
		TDelegate D;
		D.BindSP(Object, Method);
		return D;
	}

	template <class F>
	void BindLambda(F&& Functor)
	{
		Function = FFunction(std::forward<F>(Functor));
		Weak = {};
	}
	// A null Fn gives an empty std::function, so the delegate then counts as unbound.
	void BindStatic(RetType (*Fn)(ParamTypes...))
	{
		Function = Fn;
		Weak = {};
	}
	// The address is recorded for IsBoundToObject and RemoveAll, but IsAlive stays empty: the
	// object counts as alive forever. The caller must remove the binding before destroying the
	// object.
	template <class UserClass, class MemFn>
	void BindRaw(UserClass* Object, MemFn Method)
	{
		Function = [Object, Method](ParamTypes... Args) -> RetType { return (Object->*Method)(std::forward<ParamTypes>(Args)...); };
		Weak = {};
		Weak.Object = Object;
	}
	template <class UserClass, class MemFn>
	void BindUObject(UserClass* Object, MemFn Method)
	{
		Function = [Object, Method](ParamTypes... Args) -> RetType { return (Object->*Method)(std::forward<ParamTypes>(Args)...); };
		Weak = NorvaDelegates::MakeWeakRef(Object);
	}
	template <class UserClass, class F>
	void BindWeakLambda(UserClass* Object, F&& Functor)
	{
		Function = FFunction(std::forward<F>(Functor));
		Weak = NorvaDelegates::MakeWeakRef(Object);
	}
	template <class UserClass, class MemFn>
	void BindSP(const std::shared_ptr<UserClass>& Object, MemFn Method)
	{
		// Captured weakly, so the binding does not prolong the object's life. The temporary from
		// lock() lives until the call expression ends, which keeps the object alive while its own
		// method runs.
		std::weak_ptr<UserClass> WeakObject = Object;
		Function = [WeakObject, Method](ParamTypes... Args) -> RetType {
			return (WeakObject.lock().get()->*Method)(std::forward<ParamTypes>(Args)...);
		};
		Weak = {};
		Weak.Object = Object.get();
		Weak.IsAlive = [WeakObject] { return !WeakObject.expired(); };
	}

	void Unbind()
	{
		Function = nullptr;
		Weak = {};
	}
	/** Bound to a function whose object, if any, is still alive. */
	bool IsBound() const { return Function && Weak.Alive(); }
	// Ignores liveness, so bindings of a destroyed object can still be found and removed. The
	// pointer must convert to the same address as at binding; under multiple inheritance a pointer
	// to another base may differ.
	bool IsBoundToObject(const void* Object) const { return Function && Weak.Object == Object; }
	const void* GetObjectPtr() const { return Weak.Object; }

	// Makes no check: the caller must know that IsBound() holds. Use ExecuteIfBound for void
	// signatures when that is uncertain.
	RetType Execute(ParamTypes... Args) const
	{
		return Function(std::forward<ParamTypes>(Args)...);
	}

	/** Calls the function when bound; returns whether it was. */
	template <class R = RetType, std::enable_if_t<std::is_void_v<R>, int> = 0>
	bool ExecuteIfBound(ParamTypes... Args) const
	{
		if (!IsBound())
		{
			return false;
		}
		Function(std::forward<ParamTypes>(Args)...);
		return true;
	}

private:
	FFunction Function;
	FDelegateWeakRef Weak;
};

template <class Signature> class TMulticastDelegate;

template <class... ParamTypes>
class TMulticastDelegate<void(ParamTypes...)>
{
public:
	using FDelegate = TDelegate<void(ParamTypes...)>;

	// Appends at the end, which Broadcast reaches first. An unbound delegate is accepted and gets
	// a handle, but the next broadcast that reaches it drops it.
	FDelegateHandle Add(FDelegate Delegate)
	{
		FDelegateHandle Handle(FDelegateHandle::GenerateNewHandle);
		Listeners().push_back({Handle, std::move(Delegate)});
		return Handle;
	}
	template <class F>
	FDelegateHandle AddLambda(F&& Functor) { return Add(FDelegate::CreateLambda(std::forward<F>(Functor))); }
	FDelegateHandle AddStatic(void (*Fn)(ParamTypes...)) { return Add(FDelegate::CreateStatic(Fn)); }
	template <class UserClass, class MemFn>
	FDelegateHandle AddRaw(UserClass* Object, MemFn Method) { return Add(FDelegate::CreateRaw(Object, Method)); }
	template <class UserClass, class MemFn>
	FDelegateHandle AddUObject(UserClass* Object, MemFn Method) { return Add(FDelegate::CreateUObject(Object, Method)); }
	template <class UserClass, class F>
	FDelegateHandle AddWeakLambda(UserClass* Object, F&& Functor)
	{
		return Add(FDelegate::CreateWeakLambda(Object, std::forward<F>(Functor)));
	}
	template <class UserClass, class MemFn>
	FDelegateHandle AddSP(const std::shared_ptr<UserClass>& Object, MemFn Method) { return Add(FDelegate::CreateSP(Object, Method)); }

	/** Removes one binding; safe during a broadcast (the removed one is not called). */
	bool Remove(FDelegateHandle Handle)
	{
		if (!State || !Handle.IsValid())
		{
			return false;
		}
		for (FEntry& Entry : State->Entries)
		{
			if (Entry.Handle == Handle && !Entry.bRemoved)
			{
				Entry.bRemoved = true;
				// Outside a broadcast this erases from the vector being iterated, so the loop must
				// be left at once.
				Compact();
				return true;
			}
		}
		return false;
	}
	/** Removes every binding made for Object. */
	int32 RemoveAll(const void* Object)
	{
		// Null is refused because lambda and static bindings store a null object and would all
		// match it.
		if (!State || !Object)
		{
			return 0;
		}
		int32 Count = 0;
		for (FEntry& Entry : State->Entries)
		{
			if (!Entry.bRemoved && Entry.Delegate.IsBoundToObject(Object))
			{
				Entry.bRemoved = true;
				++Count;
			}
		}
		// Runs after the loop, since erasing inside it would invalidate the iteration.
		Compact();
		return Count;
	}
	void Clear()
	{
		if (!State)
		{
			return;
		}
		for (FEntry& Entry : State->Entries)
		{
			Entry.bRemoved = true;
		}
		Compact();
	}

	bool IsBound() const
	{
		if (!State)
		{
			return false;
		}
		return std::any_of(State->Entries.begin(), State->Entries.end(),
			[](const FEntry& E) { return !E.bRemoved && E.Delegate.IsBound(); });
	}
	bool IsBoundToObject(const void* Object) const
	{
		if (!State)
		{
			return false;
		}
		return std::any_of(State->Entries.begin(), State->Entries.end(),
			[Object](const FEntry& E) { return !E.bRemoved && E.Delegate.IsBoundToObject(Object); });
	}

	/**
	 * Calls every live listener, the most recently added first. Listeners
	 * added during the broadcast wait for the next one; dead ones are dropped
	 * once the outermost broadcast ends.
	 */
	void Broadcast(ParamTypes... Args) const
	{
		if (!State)
		{
			return;
		}
		std::shared_ptr<FState> Keep = State; // the delegate's owner may die inside a listener
		// Fixes the range before any listener runs. With A, B, C stored, the calls go C, B, A; if
		// C adds D at index 3, the loop still continues with index 1.
		const size_t Count = Keep->Entries.size();
		// Counts nested broadcasts of the same list. An inner one goes from 1 to 2 and back to 1,
		// so its compaction does nothing and the outer loop's indices stay valid.
		++Keep->BroadcastDepth;
		for (size_t I = Count; I-- > 0;)
		{
			if (I >= Keep->Entries.size())
			{
				continue;
			}
			FEntry& Entry = Keep->Entries[I];
			if (Entry.bRemoved)
			{
				continue;
			}
			if (!Entry.Delegate.IsBound())
			{
				Entry.bRemoved = true;
				continue;
			}
			// The copy also keeps the callable's captures alive until the call returns.
			FDelegate Copy = Entry.Delegate; // the entry may move if a listener adds another
			// Arguments are passed as lvalues, not forwarded, so a by-value parameter is copied
			// for each listener and not moved away by the first.
			Copy.Execute(Args...);
		}
		--Keep->BroadcastDepth;
		// Works on Keep, not through Compact(), because this delegate may already be destroyed or
		// hold another state.
		CompactState(*Keep);
	}

private:
	struct FEntry
	{
		FDelegateHandle Handle;
		FDelegate Delegate;
		bool bRemoved = false;
	};
	struct FState
	{
		std::vector<FEntry> Entries;
		int32 BroadcastDepth = 0;
	};

	// Creates the state on first use, so a delegate without listeners costs one null pointer; the
	// other methods treat null as an empty list.
	std::vector<FEntry>& Listeners()
	{
		if (!State)
		{
			State = std::make_shared<FState>();
		}
		return State->Entries;
	}
	void Compact()
	{
		if (State)
		{
			CompactState(*State);
		}
	}
	static void CompactState(FState& S)
	{
		// Erasing now would shift entries under a running Broadcast, which compacts by itself when
		// the depth returns to 0.
		if (S.BroadcastDepth > 0)
		{
			return;
		}
		S.Entries.erase(std::remove_if(S.Entries.begin(), S.Entries.end(), [](const FEntry& E) { return E.bRemoved; }),
			S.Entries.end());
	}

	// Shared so that copying a delegate keeps listeners separate only on write.
	std::shared_ptr<FState> State;

public:
	TMulticastDelegate() = default;
	TMulticastDelegate(const TMulticastDelegate& Other) { CopyFrom(Other); }
	TMulticastDelegate& operator=(const TMulticastDelegate& Other)
	{
		// CopyFrom resets State first, so self-assignment would lose every listener.
		if (this != &Other)
		{
			CopyFrom(Other);
		}
		return *this;
	}
	// Moving hands over the state pointer and leaves the source null, which is a valid empty
	// delegate.
	TMulticastDelegate(TMulticastDelegate&&) = default;
	TMulticastDelegate& operator=(TMulticastDelegate&&) = default;

private:
	// Copies the entries at once into a new state with depth 0, so later changes to one delegate
	// do not reach the other. Handles are copied too: one handle removes its binding from each
	// copy separately.
	void CopyFrom(const TMulticastDelegate& Other)
	{
		State.reset();
		if (Other.State)
		{
			State = std::make_shared<FState>();
			for (const FEntry& E : Other.State->Entries)
			{
				if (!E.bRemoved)
				{
					State->Entries.push_back(E);
				}
			}
		}
	}
};

// Declaration macros as the engine spells them.
#define DECLARE_DELEGATE(Name) using Name = TDelegate<void()>;
// These macros make aliases, not new types: two names with the same parameters are one type and
// cannot distinguish overloads. A parameter type with a bare comma, such as a two-argument
// template, needs its own alias first.
#define DECLARE_DELEGATE_OneParam(Name, P1) using Name = TDelegate<void(P1)>;
#define DECLARE_DELEGATE_TwoParams(Name, P1, P2) using Name = TDelegate<void(P1, P2)>;
#define DECLARE_DELEGATE_ThreeParams(Name, P1, P2, P3) using Name = TDelegate<void(P1, P2, P3)>;
#define DECLARE_DELEGATE_FourParams(Name, P1, P2, P3, P4) using Name = TDelegate<void(P1, P2, P3, P4)>;
// With a non-void Ret, ExecuteIfBound is disabled, so callers test IsBound() and then Execute().
#define DECLARE_DELEGATE_RetVal(Ret, Name) using Name = TDelegate<Ret()>;
#define DECLARE_DELEGATE_RetVal_OneParam(Ret, Name, P1) using Name = TDelegate<Ret(P1)>;
#define DECLARE_DELEGATE_RetVal_TwoParams(Ret, Name, P1, P2) using Name = TDelegate<Ret(P1, P2)>;
#define DECLARE_DELEGATE_RetVal_ThreeParams(Ret, Name, P1, P2, P3) using Name = TDelegate<Ret(P1, P2, P3)>;
#define DECLARE_MULTICAST_DELEGATE(Name) using Name = TMulticastDelegate<void()>;
#define DECLARE_MULTICAST_DELEGATE_OneParam(Name, P1) using Name = TMulticastDelegate<void(P1)>;
#define DECLARE_MULTICAST_DELEGATE_TwoParams(Name, P1, P2) using Name = TMulticastDelegate<void(P1, P2)>;
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(Name, P1, P2, P3) using Name = TMulticastDelegate<void(P1, P2, P3)>;
#define DECLARE_MULTICAST_DELEGATE_FourParams(Name, P1, P2, P3, P4) using Name = TMulticastDelegate<void(P1, P2, P3, P4)>;
#define DECLARE_MULTICAST_DELEGATE_FiveParams(Name, P1, P2, P3, P4, P5) using Name = TMulticastDelegate<void(P1, P2, P3, P4, P5)>;
// Owner does not enter the expansion, so whoever can reach the delegate can also broadcast it.
#define DECLARE_EVENT(Owner, Name) using Name = TMulticastDelegate<void()>;
#define DECLARE_EVENT_OneParam(Owner, Name, P1) using Name = TMulticastDelegate<void(P1)>;
#define DECLARE_EVENT_TwoParams(Owner, Name, P1, P2) using Name = TMulticastDelegate<void(P1, P2)>;
