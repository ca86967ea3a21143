#ifndef PRODUCTWEBADDRESS_H
#define PRODUCTWEBADDRESS_H

// The maker's web site, opened by the Web page command of both programs.
inline const char* productWebAddress()
{
    return "https://kyvern-designer.example.org/";
}

#endif
