#pragma once
// Parameter blocks, checked calls by name, and dynamic (reflected)
// delegates. Included through "UObject/Object.h" only.

#include "UObject/Internal/SoftObject.h"

#include <tuple>

namespace NorvaUObject
{
/** A function's parameter block: every parameter made, and destroyed with the block. */
class FParamBlock
{
public:
	explicit FParamBlock(const UFunction* InFunction);
	~FParamBlock();
	FParamBlock(const FParamBlock&) = delete;
	FParamBlock& operator=(const FParamBlock&) = delete;
	uint8* GetData() const { return Memory; }
	const UFunction* GetFunction() const { return Function; }
	template <class T> T& Param(int32 ParamIndex) const { return *reinterpret_cast<T*>(Memory + Function->GetParamOffset(ParamIndex)); }
	template <class T> T& ReturnValue() const { return *reinterpret_cast<T*>(Memory + Function->ReturnValueOffset); }

private:
	const UFunction* Function;
	uint8* Memory = nullptr;
};

template <class A>
using TParamStorage = std::remove_cvref_t<A>;
template <class A>
inline constexpr bool TIsOutParam = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

void ReportMissingFunction(const UObject* Object, FName FunctionName);
/**
 * The body of a network function (written by the header tool): runs Invoke
 * where the object's GetFunctionCallspace says, here and/or on the peer.
 */
void CallNetFunction(UObject* This, FName Name, std::function<bool(UObject*)> Invoke);
void ReportSignatureMismatch(const UObject* Object, const UFunction* Function);

template <class Sig> struct TCallHelper;
template <class R, class... A>
struct TCallHelper<R(A...)>
{
	using RStorage = std::conditional_t<std::is_void_v<R>, void, std::remove_cvref_t<R>>;

	static bool Matches(const UFunction* F)
	{
		if (!F)
		{
			return false;
		}
		const TArray<FProperty*>& Params = F->GetParameters();
		constexpr size_t NumIn = sizeof...(A);
		constexpr bool bHasReturn = !std::is_void_v<R>;
		if (Params.size() != NumIn + (bHasReturn ? 1 : 0))
		{
			return false;
		}
		const FTypeOps* Types[] = {TypeOpsOf<TParamStorage<A>>()..., nullptr};
		const bool Outs[] = {TIsOutParam<A>..., false};
		for (size_t I = 0; I < NumIn; ++I)
		{
			if (Params[I]->GetTypeOps() != Types[I] || Params[I]->HasAnyPropertyFlags(CPF_ReturnParm) ||
				Params[I]->HasAnyPropertyFlags(CPF_OutParm) != Outs[I])
			{
				return false;
			}
		}
		if constexpr (bHasReturn)
		{
			const FProperty* Ret = Params.back();
			if (!Ret->HasAnyPropertyFlags(CPF_ReturnParm) || Ret->GetTypeOps() != TypeOpsOf<RStorage>())
			{
				return false;
			}
		}
		return true;
	}

	static void Fill(FParamBlock& Block, A... Args)
	{
		[[maybe_unused]] int32 Index = 0;
		((Block.Param<TParamStorage<A>>(Index++) = Args), ...);
	}
	static void WriteBack(FParamBlock& Block, A... Args)
	{
		[[maybe_unused]] int32 Index = 0;
		(WriteBackOne<A>(Block, Index++, Args), ...);
	}
	template <class P>
	static void WriteBackOne(FParamBlock& Block, int32 Index, P& Arg)
	{
		if constexpr (TIsOutParam<P>)
		{
			Arg = Block.Param<TParamStorage<P>>(Index);
		}
		else
		{
			(void)Block;
			(void)Index;
			(void)Arg;
		}
	}

	/** ProcessEvent with a block made from the arguments; out parameters and the return value are copied back. */
	static void Run(UObject* Object, UFunction* Function, RStorage* OutReturn, A... Args)
	{
		FParamBlock Block(Function);
		Fill(Block, Args...);
		Object->ProcessEvent(Function, Block.GetData());
		WriteBack(Block, Args...);
		if constexpr (!std::is_void_v<R>)
		{
			if (OutReturn)
			{
				*OutReturn = Block.ReturnValue<RStorage>();
			}
		}
	}
};

template <class R, class... A>
struct TCallHelper<R(A...) const> : TCallHelper<R(A...)>
{
};

/** C++ facts of a reflected function pointer. */
template <class F> struct TFnTraits;
template <class C, class R, class... A>
struct TFnTraits<R (C::*)(A...)>
{
	using Class = C;
	using Signature = R(A...);
	static constexpr bool bStatic = false;
	static constexpr bool bConst = false;
};
template <class C, class R, class... A>
struct TFnTraits<R (C::*)(A...) const>
{
	using Class = C;
	using Signature = R(A...);
	static constexpr bool bStatic = false;
	static constexpr bool bConst = true;
};
template <class R, class... A>
struct TFnTraits<R (*)(A...)>
{
	using Class = void;
	using Signature = R(A...);
	static constexpr bool bStatic = true;
	static constexpr bool bConst = false;
};

/** Calls a BlueprintNativeEvent through ProcessEvent, so a script override runs when there is one. */
template <auto Fn, class... ArgTs>
auto CallNativeEvent(const UObject* This, FName Name, ArgTs&&... Args)
{
	using Helper = TCallHelper<typename TFnTraits<decltype(Fn)>::Signature>;
	using RStorage = typename Helper::RStorage;
	UObject* Self = const_cast<UObject*>(This);
	UFunction* Function = Self->FindFunction(Name);
	if (!Function)
	{
		ReportMissingFunction(Self, Name);
		if constexpr (!std::is_void_v<RStorage>)
		{
			return RStorage{};
		}
		else
		{
			return;
		}
	}
	if constexpr (std::is_void_v<RStorage>)
	{
		Helper::Run(Self, Function, nullptr, std::forward<ArgTs>(Args)...);
	}
	else
	{
		RStorage Result{};
		Helper::Run(Self, Function, &Result, std::forward<ArgTs>(Args)...);
		return Result;
	}
}
} // namespace NorvaUObject

template <class Sig>
bool UFunction::MatchesSignature() const
{
	return NorvaUObject::TCallHelper<Sig>::Matches(this);
}

/**
 * Calls a reflected function by name after checking that Sig is its C++
 * signature; refuses (false, with an error) a missing function or another
 * signature. A non-void Sig takes a pointer for the return value first:
 *   int32 Sum = 0;
 *   CallFunctionByName<int32(int32, int32)>(Object, "Add", &Sum, 2, 3);
 *   CallFunctionByName<void(const FString&)>(Object, "SetTitle", FString("Hi"));
 */
template <class Sig, class... ArgTs>
bool CallFunctionByName(UObject* Object, FName FunctionName, ArgTs&&... Args)
{
	using Helper = NorvaUObject::TCallHelper<Sig>;
	if (!Object)
	{
		return false;
	}
	UFunction* Function = Object->FindFunction(FunctionName);
	if (!Function)
	{
		NorvaUObject::ReportMissingFunction(Object, FunctionName);
		return false;
	}
	if (!Helper::Matches(Function))
	{
		NorvaUObject::ReportSignatureMismatch(Object, Function);
		return false;
	}
	if constexpr (std::is_void_v<typename Helper::RStorage>)
	{
		Helper::Run(Object, Function, nullptr, std::forward<ArgTs>(Args)...);
	}
	else
	{
		Helper::Run(Object, Function, std::forward<ArgTs>(Args)...);
	}
	return true;
}

/** The same for a static function, run on the class default object. */
template <class Sig, class... ArgTs>
bool CallStaticFunctionByName(const UClass* Class, FName FunctionName, ArgTs&&... Args)
{
	return Class && CallFunctionByName<Sig>(Class->GetDefaultObject(), FunctionName, std::forward<ArgTs>(Args)...);
}

// ---------------------------------------------------------------------------
// Dynamic delegates: bound by object and function name, called through ProcessEvent.

/** One binding: a weak object and a function name. */
class FScriptDelegate
{
public:
	void BindUFunction(UObject* InObject, const FName& InFunctionName);
	void Unbind();
	void Clear() { Unbind(); }
	/** The object is alive (and a function name is set). */
	bool IsBound() const;
	bool IsBoundToObject(const void* InObject) const;
	bool IsBoundToObjectEvenIfUnreachable(const void* InObject) const;
	UObject* GetUObject() const { return Object.Get(); }
	UObject* GetUObjectEvenIfUnreachable() const { return Object.GetEvenIfUnreachable(); }
	FName GetFunctionName() const { return FunctionName; }
	FString ToString() const;
	/**
	 * Runs the bound function with the block Parameters. When the object's
	 * class has no function of that name, ProcessEvent gets the signature
	 * function itself, so a generic listener can read any event. A function
	 * without parameters runs with the event's block too (its ProcessEvent may read it).
	 */
	void ProcessDelegate(void* Parameters, const UFunction* Signature) const;
	bool operator==(const FScriptDelegate& Other) const { return Object == Other.Object && FunctionName == Other.FunctionName; }
	bool operator!=(const FScriptDelegate& Other) const { return !(*this == Other); }

private:
	FWeakObjectPtr Object;
	FName FunctionName;
};

/** The bindings of a dynamic multicast delegate; the most recently added is called first. */
class FMulticastScriptDelegate
{
public:
	/** Adds the binding; an existing identical binding is not added twice (reported). */
	void Add(const FScriptDelegate& Delegate);
	void AddUnique(const FScriptDelegate& Delegate);
	void Remove(const FScriptDelegate& Delegate);
	void Remove(const UObject* InObject, FName InFunctionName);
	void RemoveAll(const void* Object);
	bool Contains(const FScriptDelegate& Delegate) const;
	bool Contains(const UObject* InObject, FName InFunctionName) const;
	bool IsBound() const;
	bool IsBoundToObject(const void* Object) const;
	void Clear() { InvocationList.clear(); }
	TArray<UObject*> GetAllObjects() const;
	FString ToString() const;
	int32 Num() const { return int32(InvocationList.size()); }
	const TArray<FScriptDelegate>& GetInvocationList() const { return InvocationList; }
	/** Calls every live binding; bindings may be added or removed meanwhile. */
	void ProcessMulticastDelegate(void* Parameters, const UFunction* Signature) const;

private:
	mutable TArray<FScriptDelegate> InvocationList;
};

namespace NorvaUObject
{
/** Makes (once) the signature function of a dynamic delegate type. */
template <class Sig>
UFunction* MakeDelegateSignature(const char* DelegateTypeName, std::initializer_list<const char*> ParamNames, bool bMulticast);

FName StripFunctionName(const char* QualifiedName);
/** Whether an event of Signature may call Function by reflection: same parameters, or none at all. */
bool CanReceiveParameters(const UFunction* Function, const UFunction* Signature);
bool CheckDynamicBinding(const UObject* Object, FName FunctionName, const UFunction* Signature);
} // namespace NorvaUObject

template <class Derived, class Sig> class TDynamicMulticastDelegate;
template <class Derived, class... A>
class TDynamicMulticastDelegate<Derived, void(A...)> : public FMulticastScriptDelegate
{
public:
	void Broadcast(A... Args) const
	{
		if (!IsBound())
		{
			return;
		}
		const UFunction* Signature = Derived::StaticSignature();
		NorvaUObject::FParamBlock Block(Signature);
		NorvaUObject::TCallHelper<void(A...)>::Fill(Block, Args...);
		ProcessMulticastDelegate(Block.GetData(), Signature);
	}

	template <class UserClass, class MemFn>
	void Internal_AddDynamic(UserClass* InUserObject, MemFn, FName InFunctionName)
	{
		if (BindingAllowed(InUserObject, InFunctionName))
		{
			FScriptDelegate D;
			D.BindUFunction(InUserObject, InFunctionName);
			Add(D);
		}
	}
	template <class UserClass, class MemFn>
	void Internal_AddUniqueDynamic(UserClass* InUserObject, MemFn, FName InFunctionName)
	{
		if (BindingAllowed(InUserObject, InFunctionName))
		{
			FScriptDelegate D;
			D.BindUFunction(InUserObject, InFunctionName);
			AddUnique(D);
		}
	}
	template <class UserClass, class MemFn>
	void Internal_RemoveDynamic(UserClass* InUserObject, MemFn, FName InFunctionName)
	{
		Remove(InUserObject, InFunctionName);
	}
	template <class UserClass, class MemFn>
	bool Internal_IsAlreadyBound(UserClass* InUserObject, MemFn, FName InFunctionName) const
	{
		return Contains(InUserObject, InFunctionName);
	}

private:
	static bool BindingAllowed(const UObject* Object, FName FunctionName)
	{
		return NorvaUObject::CheckDynamicBinding(Object, FunctionName, Derived::StaticSignature());
	}
};

template <class Derived, class Sig> class TDynamicDelegate;
template <class Derived, class R, class... A>
class TDynamicDelegate<Derived, R(A...)> : public FScriptDelegate
{
public:
	R Execute(A... Args) const
	{
		using RStorage = typename NorvaUObject::TCallHelper<R(A...)>::RStorage;
		const UFunction* Signature = Derived::StaticSignature();
		NorvaUObject::FParamBlock Block(Signature);
		NorvaUObject::TCallHelper<R(A...)>::Fill(Block, Args...);
		ProcessDelegate(Block.GetData(), Signature);
		NorvaUObject::TCallHelper<R(A...)>::WriteBack(Block, Args...);
		if constexpr (!std::is_void_v<RStorage>)
		{
			return Block.ReturnValue<RStorage>();
		}
	}
	template <class RR = R, std::enable_if_t<std::is_void_v<RR>, int> = 0>
	bool ExecuteIfBound(A... Args) const
	{
		if (!IsBound())
		{
			return false;
		}
		Execute(Args...);
		return true;
	}
	template <class UserClass, class MemFn>
	void Internal_BindDynamic(UserClass* InUserObject, MemFn, FName InFunctionName)
	{
		if (NorvaUObject::CheckDynamicBinding(InUserObject, InFunctionName, Derived::StaticSignature()))
		{
			BindUFunction(InUserObject, InFunctionName);
		}
	}
};

#define AddDynamic(UserObject, FuncName) Internal_AddDynamic(UserObject, FuncName, ::NorvaUObject::StripFunctionName(#FuncName))
#define AddUniqueDynamic(UserObject, FuncName) Internal_AddUniqueDynamic(UserObject, FuncName, ::NorvaUObject::StripFunctionName(#FuncName))
#define RemoveDynamic(UserObject, FuncName) Internal_RemoveDynamic(UserObject, FuncName, ::NorvaUObject::StripFunctionName(#FuncName))
#define IsAlreadyBound(UserObject, FuncName) Internal_IsAlreadyBound(UserObject, FuncName, ::NorvaUObject::StripFunctionName(#FuncName))
#define BindDynamic(UserObject, FuncName) Internal_BindDynamic(UserObject, FuncName, ::NorvaUObject::StripFunctionName(#FuncName))

#define NORVA_DYNAMIC_DELEGATE_TYPE(Base, Name, bMulticast, Sig, ...) \
	class Name : public Base<Name, Sig> \
	{ \
	public: \
		static UFunction* StaticSignature() \
		{ \
			static UFunction* const Signature = ::NorvaUObject::MakeDelegateSignature<Sig>(#Name, {__VA_ARGS__}, bMulticast); \
			return Signature; \
		} \
	};

#define NORVA_DYN_MC(Name, Sig, ...) NORVA_DYNAMIC_DELEGATE_TYPE(TDynamicMulticastDelegate, Name, true, Sig, __VA_ARGS__)
#define NORVA_DYN_SC(Name, Sig, ...) NORVA_DYNAMIC_DELEGATE_TYPE(TDynamicDelegate, Name, false, Sig, __VA_ARGS__)

#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name) NORVA_DYN_MC(Name, void())
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(Name, T1, N1) NORVA_DYN_MC(Name, void(T1), #N1)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(Name, T1, N1, T2, N2) NORVA_DYN_MC(Name, void(T1, T2), #N1, #N2)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3) NORVA_DYN_MC(Name, void(T1, T2, T3), #N1, #N2, #N3)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(Name, T1, N1, T2, N2, T3, N3, T4, N4) NORVA_DYN_MC(Name, void(T1, T2, T3, T4), #N1, #N2, #N3, #N4)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) NORVA_DYN_MC(Name, void(T1, T2, T3, T4, T5), #N1, #N2, #N3, #N4, #N5)
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6) NORVA_DYN_MC(Name, void(T1, T2, T3, T4, T5, T6), #N1, #N2, #N3, #N4, #N5, #N6)

#define DECLARE_DYNAMIC_DELEGATE(Name) NORVA_DYN_SC(Name, void())
#define DECLARE_DYNAMIC_DELEGATE_OneParam(Name, T1, N1) NORVA_DYN_SC(Name, void(T1), #N1)
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(Name, T1, N1, T2, N2) NORVA_DYN_SC(Name, void(T1, T2), #N1, #N2)
#define DECLARE_DYNAMIC_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3) NORVA_DYN_SC(Name, void(T1, T2, T3), #N1, #N2, #N3)
#define DECLARE_DYNAMIC_DELEGATE_RetVal(R, Name) NORVA_DYN_SC(Name, R())
#define DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(R, Name, T1, N1) NORVA_DYN_SC(Name, R(T1), #N1)
#define DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams(R, Name, T1, N1, T2, N2) NORVA_DYN_SC(Name, R(T1, T2), #N1, #N2)
