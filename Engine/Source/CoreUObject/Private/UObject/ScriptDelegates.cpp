/*
 * Runs reflected functions by name, both directly for networked calls and through single and
 * multicast delegates. A delegate holds only an object reference and a function name, so each call
 * looks the function up again on its target and hands a raw parameter block to ProcessEvent.
 * Signature checks stand between binding or calling and that block, since the callee reads it by
 * its own parameter layout. The multicast type keeps a list of single delegates, and the property
 * type edits such a list through an untyped pointer to its storage. Refusals are mostly logged and
 * then skipped rather than thrown.
 */
#include "ObjectInternals.h"

#include <algorithm>
#include <new>

using namespace NorvaUObject;

// Builds the raw argument memory for one call. The block keeps the Function pointer and walks its
// parameters again on destruction, so the function must outlive the block.
FParamBlock::FParamBlock(const UFunction* InFunction) : Function(InFunction)
{
	// At least one byte is allocated: a null function or a ParmsSize of 0 gives 1, while a
	// ParmsSize of 24 gives 24.
	const size_t Size = size_t(std::max(Function ? Function->ParmsSize : 0, 1));
	Memory = static_cast<uint8*>(::operator new(Size, std::align_val_t(alignof(std::max_align_t))));
	// Zeroing comes before the per-parameter initialisation, so padding and bytes that no
	// parameter claims also have a defined value.
	std::fill(Memory, Memory + Size, uint8(0));
	if (Function)
	{
		for (FProperty* P : Function->GetParameters())
		{
			P->InitializeValue_InContainer(Memory);
		}
	}
}

// Parameter values are destroyed while their memory still exists, and only then is the block
// freed. The aligned delete has to mirror the aligned new in the constructor.
FParamBlock::~FParamBlock()
{
	if (Function)
	{
		for (FProperty* P : Function->GetParameters())
		{
			P->DestroyValue_InContainer(Memory);
		}
	}
	::operator delete(Memory, std::align_val_t(alignof(std::max_align_t)));
}

void NorvaUObject::ReportMissingFunction(const UObject* Object, FName FunctionName)
{
	UE_LOG(LogScript, Error, "%s has no reflected function %s", GetFullNameSafe(Object).c_str(), FunctionName.ToString().c_str());
}

void NorvaUObject::CallNetFunction(UObject* This, FName Name, std::function<bool(UObject*)> Invoke)
{
	// A null This takes the same path as an unknown name: it is reported and nothing is invoked.
	UFunction* Function = This ? This->FindFunction(Name) : nullptr;
	if (!Function)
	{
		ReportMissingFunction(This, Name);
		return;
	}
	// The callspace is a set of bits, not a single choice, so one call can be sent remotely and
	// also run locally, in that order. If neither bit is set, nothing happens.
	const int32 Callspace = This->GetFunctionCallspace(Function, nullptr);
	if (Callspace & FunctionCallspace::Remote)
	{
		This->CallRemoteFunction(Function, Invoke);
	}
	// Invoke runs only when the Local bit is set, and its false result means that validation
	// rejected the call.
	if ((Callspace & FunctionCallspace::Local) && !Invoke(This))
	{
		UE_LOG(LogScript, Error, "%s: the call of %s failed its validation and was not run", GetFullNameSafe(This).c_str(), Name.ToString().c_str());
	}
}

void NorvaUObject::ReportSignatureMismatch(const UObject* Object, const UFunction* Function)
{
	UE_LOG(LogScript, Error, "Call of %s on %s refused: the arguments do not match its parameters", GetNameSafe(Function).c_str(),
		GetFullNameSafe(Object).c_str());
}

// Reduces a qualified name to its last part: "&AMyActor::OnHit" is cut after the last "::" to
// "OnHit", and "&OnHit", which has no colons, loses its ampersand in the loop. A null pointer is
// treated as empty text.
FName NorvaUObject::StripFunctionName(const char* QualifiedName)
{
	std::string_view Name(QualifiedName ? QualifiedName : "");
	const size_t Colons = Name.rfind("::");
	if (Colons != std::string_view::npos)
	{
		Name = Name.substr(Colons + 2);
	}
	while (!Name.empty() && (Name.front() == '&' || Name.front() == ' '))
	{
		Name.remove_prefix(1);
	}
	return FName(Name);
}

bool NorvaUObject::CanReceiveParameters(const UFunction* Function, const UFunction* Signature)
{
	// A function without parameters reads nothing of the block, so any event may call it, as on the
	// engine, where a binding made through reflection is not checked.
	return Function && (Function->GetParameters().IsEmpty() || Function->IsSignatureCompatibleWith(Signature));
}

// Stricter than CanReceiveParameters: a function without parameters gets no exemption here and
// must pass the compatibility test itself. A null Signature skips that test.
bool NorvaUObject::CheckDynamicBinding(const UObject* Object, FName FunctionName, const UFunction* Signature)
{
	if (!Object)
	{
		UE_LOG(LogScript, Error, "Binding %s to a null object refused", FunctionName.ToString().c_str());
		return false;
	}
	const UFunction* Function = Object->FindFunction(FunctionName);
	if (!Function)
	{
		UE_LOG(LogScript, Error, "Binding refused: %s is not a reflected function of %s (register it with UFUNCTION_REG)",
			FunctionName.ToString().c_str(), Object->GetFullName().c_str());
		return false;
	}
	if (Signature && !Function->IsSignatureCompatibleWith(Signature))
	{
		UE_LOG(LogScript, Error, "Binding refused: %s of %s does not have the parameters of %s", FunctionName.ToString().c_str(),
			Object->GetFullName().c_str(), Signature->GetName().c_str());
		return false;
	}
	return true;
}

// ---------------------------------------------------------------------------

void FScriptDelegate::BindUFunction(UObject* InObject, const FName& InFunctionName)
{
	Object = InObject;
	FunctionName = InFunctionName;
}

void FScriptDelegate::Unbind()
{
	Object.Reset();
	FunctionName = NAME_None;
}

// Tests the name and the object only; whether the object really has such a function is found out
// at call time.
bool FScriptDelegate::IsBound() const { return !FunctionName.IsNone() && Object.IsValid(); }
bool FScriptDelegate::IsBoundToObject(const void* InObject) const { return InObject && Object.Get() == InObject; }
bool FScriptDelegate::IsBoundToObjectEvenIfUnreachable(const void* InObject) const { return InObject && Object.GetEvenIfUnreachable() == InObject; }

FString FScriptDelegate::ToString() const
{
	const UObject* Target = Object.Get();
	return Target ? Target->GetPathName() + "." + FunctionName.ToString() : FString("(null).") + FunctionName.ToString();
}

// An unbound delegate or one whose object is gone returns silently, whereas a parameter mismatch
// is logged. The check is repeated here because a delegate can be bound without any signature test
// through BindUFunction.
void FScriptDelegate::ProcessDelegate(void* Parameters, const UFunction* Signature) const
{
	UObject* Target = Object.Get();
	if (!Target || FunctionName.IsNone())
	{
		return;
	}
	UFunction* Function = Target->FindFunction(FunctionName);
	if (Function && Signature && !NorvaUObject::CanReceiveParameters(Function, Signature))
	{
		UE_LOG(LogScript, Error, "%s of %s does not have the parameters of %s; not called", FunctionName.ToString().c_str(),
			Target->GetFullName().c_str(), Signature->GetName().c_str());
		return;
	}
	Target->ProcessEvent(Function ? Function : const_cast<UFunction*>(Signature), Parameters);
}

// ---------------------------------------------------------------------------

void FMulticastScriptDelegate::Add(const FScriptDelegate& Delegate)
{
	if (Contains(Delegate))
	{
		UE_LOG(LogScript, Warning, "%s is already bound; not bound twice", Delegate.ToString().c_str());
		return;
	}
	InvocationList.push_back(Delegate);
}

void FMulticastScriptDelegate::AddUnique(const FScriptDelegate& Delegate)
{
	if (!Contains(Delegate))
	{
		InvocationList.push_back(Delegate);
	}
}

void FMulticastScriptDelegate::Remove(const FScriptDelegate& Delegate)
{
	InvocationList.erase(std::remove(InvocationList.begin(), InvocationList.end(), Delegate), InvocationList.end());
}

// Matches with the even-if-unreachable lookup, so a listener can still be removed when the
// ordinary lookup used by Contains no longer returns its object.
void FMulticastScriptDelegate::Remove(const UObject* InObject, FName InFunctionName)
{
	InvocationList.erase(std::remove_if(InvocationList.begin(), InvocationList.end(),
							 [&](const FScriptDelegate& D) { return D.GetFunctionName() == InFunctionName && D.IsBoundToObjectEvenIfUnreachable(InObject); }),
		InvocationList.end());
}

void FMulticastScriptDelegate::RemoveAll(const void* Object)
{
	InvocationList.erase(std::remove_if(InvocationList.begin(), InvocationList.end(),
							 [&](const FScriptDelegate& D) { return D.IsBoundToObjectEvenIfUnreachable(Object); }),
		InvocationList.end());
}

bool FMulticastScriptDelegate::Contains(const FScriptDelegate& Delegate) const
{
	return std::find(InvocationList.begin(), InvocationList.end(), Delegate) != InvocationList.end();
}

bool FMulticastScriptDelegate::Contains(const UObject* InObject, FName InFunctionName) const
{
	return std::any_of(InvocationList.begin(), InvocationList.end(),
		[&](const FScriptDelegate& D) { return D.GetFunctionName() == InFunctionName && D.IsBoundToObject(InObject); });
}

bool FMulticastScriptDelegate::IsBound() const
{
	return std::any_of(InvocationList.begin(), InvocationList.end(), [](const FScriptDelegate& D) { return D.IsBound(); });
}

bool FMulticastScriptDelegate::IsBoundToObject(const void* Object) const
{
	return std::any_of(InvocationList.begin(), InvocationList.end(), [&](const FScriptDelegate& D) { return D.IsBoundToObject(Object); });
}

// Stale entries are left out, but an object bound with two functions appears twice.
TArray<UObject*> FMulticastScriptDelegate::GetAllObjects() const
{
	TArray<UObject*> Objects;
	for (const FScriptDelegate& D : InvocationList)
	{
		if (UObject* O = D.GetUObject())
		{
			Objects.push_back(O);
		}
	}
	return Objects;
}

FString FMulticastScriptDelegate::ToString() const
{
	FString Out = "(";
	bool bFirst = true;
	for (const FScriptDelegate& D : InvocationList)
	{
		if (!D.IsBound())
		{
			continue;
		}
		if (!bFirst)
		{
			Out += ',';
		}
		bFirst = false;
		Out += D.ToString();
	}
	return Out + ")";
}

void FMulticastScriptDelegate::ProcessMulticastDelegate(void* Parameters, const UFunction* Signature) const
{
	// A copy, so listeners may bind and unbind while the event runs.
	const TArray<FScriptDelegate> Snapshot = InvocationList;
	// Runs from the last bound to the first. Testing before decrementing keeps the unsigned index
	// valid: size 3 visits 2, 1, 0, and an empty list never enters the body.
	for (size_t I = Snapshot.size(); I-- > 0;)
	{
		const FScriptDelegate& D = Snapshot[I];
		// The live list is consulted as well as the copy, so a listener removed by an earlier one
		// is not called. One added during the event waits for the next broadcast.
		if (D.IsBound() && Contains(D))
		{
			D.ProcessDelegate(Parameters, Signature);
		}
	}
	// Stale entries are dropped after the loop, so broadcasting alters the list even though the
	// method is const.
	InvocationList.erase(std::remove_if(InvocationList.begin(), InvocationList.end(), [](const FScriptDelegate& D) { return !D.IsBound(); }),
		InvocationList.end());
}

// ---------------------------------------------------------------------------

const FMulticastScriptDelegate* FMulticastDelegateProperty::GetMulticastDelegate(const void* PropertyValue) const
{
	return static_cast<const FMulticastScriptDelegate*>(PropertyValue);
}

// The cast is unchecked, so the pointer must address the delegate value itself and not the object
// containing it.
FMulticastScriptDelegate* FMulticastDelegateProperty::GetMulticastDelegate(void* PropertyValue) const
{
	return static_cast<FMulticastScriptDelegate*>(PropertyValue);
}

bool FMulticastDelegateProperty::AddDelegate(FScriptDelegate ScriptDelegate, UObject* Parent, void* PropertyValue) const
{
	// An explicit value pointer wins over Parent, which is only used to locate the property inside
	// that object.
	void* Value = PropertyValue ? PropertyValue : (Parent ? ContainerPtrToValuePtr<void>(Parent) : nullptr);
	UObject* Target = ScriptDelegate.GetUObject();
	if (!Value || !Target)
	{
		return false;
	}
	if (const UFunction* Function = Target->FindFunction(ScriptDelegate.GetFunctionName()))
	{
		if (SignatureFunction && !NorvaUObject::CanReceiveParameters(Function, SignatureFunction))
		{
			UE_LOG(LogScript, Error, "Binding refused: %s does not have the parameters of %s", ScriptDelegate.ToString().c_str(),
				SignatureFunction->GetName().c_str());
			return false;
		}
	}
	// A duplicate is ignored by AddUnique, yet the result is still true, so true means bound, not
	// newly added.
	GetMulticastDelegate(Value)->AddUnique(ScriptDelegate);
	return true;
}

bool FMulticastDelegateProperty::RemoveDelegate(const FScriptDelegate& ScriptDelegate, UObject* Parent, void* PropertyValue) const
{
	void* Value = PropertyValue ? PropertyValue : (Parent ? ContainerPtrToValuePtr<void>(Parent) : nullptr);
	if (!Value)
	{
		return false;
	}
	FMulticastScriptDelegate* Delegate = GetMulticastDelegate(Value);
	// Presence is recorded before removal, because Remove itself does not report whether it found
	// anything.
	const bool bHad = Delegate->Contains(ScriptDelegate);
	Delegate->Remove(ScriptDelegate);
	return bHad;
}

void FMulticastDelegateProperty::ClearDelegate(UObject* Parent, void* PropertyValue) const
{
	void* Value = PropertyValue ? PropertyValue : (Parent ? ContainerPtrToValuePtr<void>(Parent) : nullptr);
	if (Value)
	{
		GetMulticastDelegate(Value)->Clear();
	}
}
