#include "Misc/App.h"

#include <string>

namespace
{
std::string& ProjectNameStorage()
{
	static std::string Name;
	return Name;
}
} // namespace

const TCHAR* FApp::GetProjectName()
{
	return ProjectNameStorage().c_str();
}

void FApp::SetProjectName(const TCHAR* InProjectName)
{
	ProjectNameStorage() = InProjectName ? InProjectName : "";
}
