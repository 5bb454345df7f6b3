#include "HeaderModel.h"

#include <cctype>
#include <algorithm>
#include <sstream>

// The generated code calls the registration builder of CoreUObject
// (UObject/Internal/Builder.h): the header gets the body each GENERATED_BODY()
// expands to, the .gen.cpp the StaticClass()/StaticStruct()/StaticEnum()
// definitions that register the type while the program starts, and the
// thunks of Blueprint events.

namespace NorvaHeaderTool
{
namespace
{
std::string Quote(const std::string& S)
{
	std::string Out = "\"";
	for (char C : S)
	{
		if (C == '"' || C == '\\')
		{
			Out += '\\';
		}
		Out += C;
	}
	return Out + "\"";
}

std::string Identifier(const std::string& S)
{
	std::string Out;
	for (char C : S)
	{
		Out += std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
	}
	return Out;
}

std::string JoinFlags(const std::vector<std::string>& Flags, const char* None)
{
	if (Flags.empty())
	{
		return None;
	}
	std::string Out;
	for (const std::string& F : Flags)
	{
		Out += (Out.empty() ? "" : " | ") + F;
	}
	return Out;
}

std::string Qualified(const std::vector<std::string>& Namespaces, const std::string& Name)
{
	std::string Out;
	for (const std::string& N : Namespaces)
	{
		Out += N + "::";
	}
	return Out + Name;
}

std::string EnumType(const FEnumDecl& Enum)
{
	return Qualified(Enum.Namespaces, Enum.bNamespaced ? Enum.Name + "::Type" : Enum.Name);
}

void OpenNamespaces(std::ostringstream& Out, const std::vector<std::string>& Namespaces)
{
	for (const std::string& N : Namespaces)
	{
		Out << "namespace " << N << " { ";
	}
}

void CloseNamespaces(std::ostringstream& Out, const std::vector<std::string>& Namespaces)
{
	for (size_t I = 0; I < Namespaces.size(); ++I)
	{
		Out << "} ";
	}
}

void WriteMeta(std::ostringstream& Out, const std::string& Target, const std::vector<std::pair<std::string, std::string>>& Meta)
{
	for (const auto& [Key, Value] : Meta)
	{
		Out << "\t" << Target << "SetMetaData(" << Quote(Key) << ", " << Quote(Value) << ");\n";
	}
}

std::string ParamList(const FFunctionDecl& F)
{
	std::string Out;
	for (const FParamDecl& P : F.Params)
	{
		Out += (Out.empty() ? "" : ", ") + P.Type + " " + P.Name;
	}
	return Out;
}

std::string ParamNames(const FFunctionDecl& F)
{
	std::string Out;
	for (const FParamDecl& P : F.Params)
	{
		Out += (Out.empty() ? "" : ", ") + Quote(P.Name);
	}
	return "{" + Out + "}";
}

// A server call: the declared function hands a copy of its arguments to the
// networking of the object, which runs Name_Validate and Name_Implementation
// where the call belongs (here, or on the server's copy of the object).
void WriteServerCall(std::ostringstream& Out, const std::string& Name, const FFunctionDecl& F, bool bValidate)
{
	std::string Captures;
	std::string Args;
	for (const FParamDecl& P : F.Params)
	{
		Captures += (Captures.empty() ? "" : ", ") + P.Name;
		Args += (Args.empty() ? "" : ", ") + P.Name;
	}
	Out << "auto " << Name << "::" << F.Name << "(" << ParamList(F) << ")" << (F.bConst ? " const" : "") << " -> " << F.ReturnType << "\n{\n"
		<< "\tstatic const FName NorvaFunctionName(" << Quote(F.Name) << ");\n"
		<< "\t::NorvaUObject::CallNetFunction(const_cast<" << Name << "*>(this), NorvaFunctionName, [" << Captures << "](UObject* NorvaTarget) -> bool {\n"
		<< "\t\t" << Name << "* NorvaThis = static_cast<" << Name << "*>(NorvaTarget);\n";
	if (bValidate)
	{
		Out << "\t\tif (!NorvaThis->" << F.Name << "_Validate(" << Args << "))\n\t\t{\n\t\t\treturn false;\n\t\t}\n";
	}
	Out << "\t\tNorvaThis->" << F.Name << "_Implementation(" << Args << ");\n"
		<< "\t\treturn true;\n\t});\n}\n\n";
}

const char* AccessFlag(EAccess Access)
{
	switch (Access)
	{
	case EAccess::Public: return "FUNC_Public";
	case EAccess::Protected: return "FUNC_Protected";
	case EAccess::Private: return "FUNC_Private";
	}
	return "FUNC_Public";
}

/** One AddProperty call per marked member, in declaration order. */
void WriteProperties(std::ostringstream& Out, const FTypeDecl& Type, const std::string& Name)
{
	for (const FPropertyDecl& P : Type.Properties)
	{
		const FResolvedSpecifiers PS = ResolveSpecifiers(P.Marker);
		Out << "\t" << (PS.Meta.empty() ? "" : "if (FProperty* Property = ") << "Builder.AddProperty<decltype(" << Name << "::" << P.Name << ")>("
			<< Quote(P.Name) << ", offsetof(" << Name << ", " << P.Name << "), EPropertyFlags(" << JoinFlags(PS.Flags, "CPF_None") << "))"
			<< (PS.Meta.empty() ? ";\n" : ")\n\t{\n");
		if (!PS.Meta.empty())
		{
			for (const auto& [Key, Value] : PS.Meta)
			{
				Out << "\t\tProperty->SetMetaData(FName(" << Quote(Key) << "), " << Quote(Value) << ");\n";
			}
			Out << "\t}\n";
		}
	}
}

void WriteClass(std::ostringstream& Out, const FTypeDecl& Type)
{
	const std::string Name = Qualified(Type.Namespaces, Type.Name);
	// Interfaces take CLASS_Interface and CLASS_Abstract from UInterface.
	const FResolvedSpecifiers Spec = ResolveSpecifiers(Type.Marker);
	Out << "UClass* " << Name << "::StaticClass()\n{\n"
		<< "\tstatic UClass* NorvaClass = nullptr;\n"
		<< "\tif (!NorvaClass)\n\t{\n"
		<< "\t\t::NorvaUObject::FClassAccess::RegisterClass<" << Name << ">(NorvaClass, " << Quote(Type.Name)
		<< ", ::NorvaUObject::FClassStaticParams{EClassFlags(" << JoinFlags(Spec.Flags, "CLASS_None") << "), "
		<< (Spec.ConfigName.empty() ? "nullptr" : Quote(Spec.ConfigName)) << "});\n"
		<< "\t}\n\treturn NorvaClass;\n}\n"
		<< "static const ::NorvaUObject::FAutoRegister NorvaAutoRegister_" << Identifier(Name) << "(&" << Name << "::StaticClass);\n"
		<< "template <>\nUClass* ::NorvaUObject::StaticClassOf<" << Name << ">()\n{\n\treturn " << Name << "::StaticClass();\n}\n\n";

	Out << "void " << Name << "::NorvaRegisterReflection([[maybe_unused]] ::NorvaUObject::TClassBuilder<" << Name << ">& Builder)\n{\n";
	WriteMeta(Out, "Builder.", Spec.Meta);
	for (const std::string& Base : Type.OtherBases)
	{
		Out << "\t::NorvaUObject::AddInterfaceIfReflected<" << Base << ">(Builder);\n";
	}
	WriteProperties(Out, Type, Name);
	for (const FFunctionDecl& F : Type.Functions)
	{
		FResolvedSpecifiers FS = ResolveSpecifiers(F.Marker);
		std::string Call;
		if (!FS.ScriptOverrideOf.empty())
		{
			Call = "Builder.AddScriptOverride<&" + Name + "::" + F.Name + ">(" + Quote(FS.ScriptOverrideOf) + ")";
		}
		else
		{
			FS.Flags.push_back(AccessFlag(F.Access));
			const std::string Flags = "EFunctionFlags(" + JoinFlags(FS.Flags, "FUNC_None") + ")";
			if (FS.Event == FResolvedSpecifiers::EEvent::Implementable)
			{
				Call = "Builder.AddEvent<&" + Name + "::" + F.Name + ">(" + Quote(F.Name) + ", " + Flags + ", " + ParamNames(F) + ")";
			}
			else
			{
				const std::string Native = F.Name + (FS.Event == FResolvedSpecifiers::EEvent::Native ? "_Implementation" : "");
				Call = "Builder.AddFunction<&" + Name + "::" + Native + ">(" + Quote(F.Name) + ", " + Flags + ", " + ParamNames(F) + ")";
			}
		}
		if (FS.Meta.empty())
		{
			Out << "\t" << Call << ";\n";
		}
		else
		{
			Out << "\tif (UFunction* Function = " << Call << ")\n\t{\n";
			for (const auto& [Key, Value] : FS.Meta)
			{
				Out << "\t\tFunction->SetMetaData(FName(" << Quote(Key) << "), " << Quote(Value) << ");\n";
			}
			Out << "\t}\n";
		}
	}
	Out << "}\n\n";

	// Blueprint events: the declared function runs the most derived script
	// override, else the native body.
	for (const FFunctionDecl& F : Type.Functions)
	{
		const FResolvedSpecifiers FS = ResolveSpecifiers(F.Marker);
		if (FS.Event == FResolvedSpecifiers::EEvent::None)
		{
			continue;
		}
		if (FS.Event == FResolvedSpecifiers::EEvent::Server)
		{
			WriteServerCall(Out, Name, F, std::find(FS.Flags.begin(), FS.Flags.end(), "FUNC_NetValidate") != FS.Flags.end());
			continue;
		}
		const std::string Target = Name + "::" + F.Name + (FS.Event == FResolvedSpecifiers::EEvent::Native ? "_Implementation" : "");
		Out << "auto " << Name << "::" << F.Name << "(" << ParamList(F) << ")" << (F.bConst ? " const" : "") << " -> " << F.ReturnType << "\n{\n"
			<< "\tstatic const FName NorvaEventName(" << Quote(F.Name) << ");\n"
			<< "\treturn ::NorvaUObject::CallNativeEvent<&" << Target << ">(this, NorvaEventName";
		for (const FParamDecl& P : F.Params)
		{
			Out << ", " << P.Name;
		}
		Out << ");\n}\n\n";
	}
}

void WriteStruct(std::ostringstream& Out, const FTypeDecl& Type)
{
	const std::string Name = Qualified(Type.Namespaces, Type.Name);
	const FResolvedSpecifiers Spec = ResolveSpecifiers(Type.Marker);
	Out << "UScriptStruct* " << Name << "::StaticStruct()\n{\n"
		<< "\tstatic UScriptStruct* NorvaStruct = nullptr;\n"
		<< "\tif (!NorvaStruct)\n\t{\n"
		<< "\t\t::NorvaUObject::RegisterStruct<" << Name << ">(NorvaStruct, " << Quote(Type.Name) << ");\n"
		<< "\t}\n\treturn NorvaStruct;\n}\n"
		<< "static const ::NorvaUObject::FAutoRegister NorvaAutoRegister_" << Identifier(Name) << "(&" << Name << "::StaticStruct);\n\n"
		<< "void " << Name << "::NorvaRegisterReflection([[maybe_unused]] ::NorvaUObject::TStructBuilder<" << Name << ">& Builder)\n{\n";
	WriteMeta(Out, "Builder.", Spec.Meta);
	WriteProperties(Out, Type, Name);
	Out << "}\n\n";
}

void WriteEnum(std::ostringstream& Out, const FEnumDecl& Enum, const std::string& ModuleName)
{
	const std::string Type = EnumType(Enum);
	const std::string CppName = Enum.bNamespaced ? Enum.Name + "::Type" : Enum.Name;
	const FResolvedSpecifiers Spec = ResolveSpecifiers(Enum.Marker);
	Out << "template <>\nUEnum* StaticEnum<" << Type << ">()\n{\n"
		<< "\tstatic UEnum* NorvaEnum = nullptr;\n"
		<< "\tif (!NorvaEnum)\n\t{\n"
		<< "\t\t::NorvaUObject::RegisterEnum(NorvaEnum, " << Quote(CppName) << ", " << Quote(ModuleName) << ", {\n";
	for (const FEnumEntryDecl& E : Enum.Entries)
	{
		Out << "\t\t\t{" << Quote(E.Name) << ", int64(" << Type << "::" << E.Name << ")},\n";
	}
	Out << "\t\t}, ::NorvaUObject::EnumFormOf<" << Type << ">(" << Quote(CppName) << "));\n";
	for (const auto& [Key, Value] : Spec.Meta)
	{
		Out << "\t\tNorvaEnum->SetMetaData(" << Quote(Key) << ", " << Quote(Value) << ");\n";
	}
	for (size_t I = 0; I < Enum.Entries.size(); ++I)
	{
		for (const auto& [Key, Value] : Enum.Entries[I].Meta)
		{
			Out << "\t\tNorvaEnum->SetMetaData(" << Quote(Key) << ", " << Quote(Value) << ", " << I << ");\n";
		}
	}
	Out << "\t}\n\treturn NorvaEnum;\n}\n"
		<< "static const ::NorvaUObject::FAutoRegister NorvaAutoRegister_" << Identifier(Type) << "(&StaticEnum<" << Type << ">);\n\n";
}
} // namespace

FGeneratedFiles GenerateCode(const FHeader& Header, const std::string& ModuleName)
{
	FGeneratedFiles Files;
	std::ostringstream H;
	std::ostringstream C;
	H << "// Generated by NorvaHeaderTool from " << Header.Path << ": do not edit.\n#pragma once\n\n";
	C << "// Generated by NorvaHeaderTool from " << Header.Path << ": do not edit.\n";
	if (!Header.HasReflectedTypes())
	{
		Files.Header = H.str();
		Files.Source = C.str();
		return Files;
	}
	const std::string FileId = "FID_" + Identifier(ModuleName + "_" + Header.Stem) + "_h";
	H << "#include \"UObject/Object.h\"\n\n"
	  << "#undef CURRENT_FILE_ID\n#define CURRENT_FILE_ID " << FileId << "\n\n";
	for (const FTypeDecl& Type : Header.Types)
	{
		H << "#define " << FileId << "_" << Type.GeneratedBodyLine << "_GENERATED_BODY ";
		switch (Type.Kind)
		{
		case ETypeKind::Class:
		case ETypeKind::Interface:
			H << "NORVA_CLASS_BODY(" << Type.Name << ", " << Type.Super << ", " << Quote(ModuleName) << ")\n";
			break;
		case ETypeKind::Struct:
			H << "NORVA_STRUCT_BODY(" << Type.Name << ", " << Quote(ModuleName) << (Type.Super.empty() ? "" : ", " + Type.Super) << ")\n";
			break;
		case ETypeKind::NativeInterface:
			H << "NORVA_INTERFACE_BODY(" << Type.Name << ", U" << Type.Name.substr(1) << ")\n";
			break;
		}
	}
	// References to these classes from code that only declares them.
	for (const FTypeDecl& Type : Header.Types)
	{
		if (Type.Kind == ETypeKind::Class || Type.Kind == ETypeKind::Interface)
		{
			H << "\n";
			OpenNamespaces(H, Type.Namespaces);
			H << "class " << Type.Name << "; ";
			CloseNamespaces(H, Type.Namespaces);
			H << "\nnamespace NorvaUObject { template <> UClass* StaticClassOf<::" << Qualified(Type.Namespaces, Type.Name) << ">(); }\n";
		}
	}
	for (const FEnumDecl& Enum : Header.Enums)
	{
		if (Enum.UnderlyingType.empty())
		{
			continue; // cannot be declared ahead; callers see the enumeration itself
		}
		H << "\n";
		OpenNamespaces(H, Enum.Namespaces);
		if (Enum.bNamespaced)
		{
			H << "namespace " << Enum.Name << " { enum Type : " << Enum.UnderlyingType << "; } ";
		}
		else
		{
			H << "enum " << (Enum.bScoped ? "class " : "") << Enum.Name << " : " << Enum.UnderlyingType << "; ";
		}
		CloseNamespaces(H, Enum.Namespaces);
		H << "\ntemplate <>\nUEnum* StaticEnum<" << EnumType(Enum) << ">();\n";
	}

	C << "#include " << Quote(Header.Path) << "\n\n#include <cstddef>\n\n";
	for (const FEnumDecl& Enum : Header.Enums)
	{
		WriteEnum(C, Enum, ModuleName);
	}
	for (const FTypeDecl& Type : Header.Types)
	{
		if (Type.Kind == ETypeKind::Class || Type.Kind == ETypeKind::Interface)
		{
			WriteClass(C, Type);
		}
		else if (Type.Kind == ETypeKind::Struct)
		{
			WriteStruct(C, Type);
		}
	}
	Files.Header = H.str();
	Files.Source = C.str();
	return Files;
}
} // namespace NorvaHeaderTool
